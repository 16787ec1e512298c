#pragma once
// Raises an event list each time one action of the project's action set starts (a button: once
// per press, in the frame of the press). Levels use it for the interaction keys, pause and any
// key. It enables the action itself and works with or without an InputManager; components that
// name the same action share it, enabled state included.

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"
#include "waymark/input/InputAction.h"
#include "waymark/input/InputActionReference.h"

namespace waymark::game {

class InputKeyCode : public Component {
public:
    /// Raised each time the action starts.
    EventList onInputActivated;

    void OnEnable() override;
    void OnDisable() override;

    // Designer-set, private in level terms: the watched action.
    InputActionReference inputAction;

    /// The resolved action, once enabled; nullptr when unset or unknown.
    InputAction* action() const { return action_; }

private:
    static void OnStarted(void* self, const InputAction::CallbackContext& context);
    InputAction* action_ = nullptr;
    bool resolved_ = false;
    bool attached_ = false;
};

}  // namespace waymark::game

/*
 * Raises an event list whenever a chosen input action starts. The action is resolved on the first
 * enable and then kept; enabling and disabling the component switches the action and attaches or
 * detaches the listener along with it.
 */
#include "waymark/game/input/InputKeyCode.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

WAYMARK_COMPONENT(InputKeyCode, "InputKeyCode") {
    type.Summary("Raises a list each time an input action starts (a key or button is pressed).");
    type.Field<&InputKeyCode::inputAction>("inputAction")
        .Doc("The watched action of the Player map.");
    type.Field<&InputKeyCode::onInputActivated>("onInputActivated")
        .Doc("Raised each time the action starts.");
}

void InputKeyCode::OnEnable() {
    if (!resolved_) {
        // Resolved once, on the first enable, in the project's action set.
        resolved_ = true;
        std::string problem;
        action_ = inputAction.Resolve(world(), problem);
        // As the resolve is not repeated, a bad action name is reported once, and later enables
        // and disables do nothing.
        if (!action_) ConfigError(*this, "inputAction", problem);
    }
    if (!action_) return;
    action_->Enable();
    // Guards against a second registration, which would raise the list twice for one press.
    if (!attached_) {
        action_->AddListener(InputAction::Phase::Started, this, &InputKeyCode::OnStarted);
        attached_ = true;
    }
}

void InputKeyCode::OnDisable() {
    if (!action_) return;
    action_->Disable();
    if (attached_) {
        action_->RemoveListener(InputAction::Phase::Started, this, &InputKeyCode::OnStarted);
        attached_ = false;
    }
}

// A static function, as the listener is a plain function pointer; self is the pointer given to
// AddListener.
void InputKeyCode::OnStarted(void* self, const InputAction::CallbackContext&) {
    static_cast<InputKeyCode*>(self)->onInputActivated.Raise();
}

}  // namespace waymark::game

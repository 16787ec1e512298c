#pragma once
// The player's action set, built from the description compiled into the program
// (game/src/input/PlayerInput.inputactions): the map Player with its 14 actions. PlayerActions
// is a value-type view of the map handing out each action; IPlayerActions is a callback
// interface with one operation per action, for code that wants notifications.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "waymark/input/InputAction.h"

namespace waymark {
class InputSystem;
}

namespace waymark::game {

using InputCallbackContext = InputAction::CallbackContext;

/// One operation per action of the Player map, in the map's order.
class IPlayerActions {
public:
    virtual ~IPlayerActions() = default;
    virtual void OnMovement(const InputCallbackContext& context) = 0;
    virtual void OnLooking(const InputCallbackContext& context) = 0;
    virtual void OnJump(const InputCallbackContext& context) = 0;
    virtual void OnCrouch(const InputCallbackContext& context) = 0;
    virtual void OnShiftRun(const InputCallbackContext& context) = 0;
    virtual void OnLMBIntract(const InputCallbackContext& context) = 0;
    virtual void OnRMBIntract(const InputCallbackContext& context) = 0;
    virtual void OnMMBIntract(const InputCallbackContext& context) = 0;
    virtual void OnF_Intract(const InputCallbackContext& context) = 0;
    virtual void OnE_Intract(const InputCallbackContext& context) = 0;
    virtual void OnTouch0(const InputCallbackContext& context) = 0;
    virtual void OnTouch1(const InputCallbackContext& context) = 0;
    virtual void OnPause(const InputCallbackContext& context) = 0;
    virtual void OnAnyKey(const InputCallbackContext& context) = 0;
};

class PlayerInput;

/// A view of the Player map; cheap to copy, valid while its PlayerInput lives.
class PlayerActions {
public:
    explicit PlayerActions(PlayerInput& wrapper) : wrapper_(&wrapper) {}

    InputAction& Movement() const;
    InputAction& Looking() const;
    InputAction& Jump() const;
    InputAction& Crouch() const;
    InputAction& ShiftRun() const;
    InputAction& LMBIntract() const;
    InputAction& RMBIntract() const;
    InputAction& MMBIntract() const;
    InputAction& F_Intract() const;
    InputAction& E_Intract() const;
    InputAction& Touch0() const;
    InputAction& Touch1() const;
    InputAction& Pause() const;
    InputAction& AnyKey() const;

    InputActionMap& Get() const;
    void Enable() const;
    void Disable() const;
    bool enabled() const;
    /// Replaces the callback interface whose operations receive the actions' started,
    /// performed and canceled notifications; nullptr removes it.
    void SetCallbacks(IPlayerActions* instance) const;

private:
    PlayerInput* wrapper_;
};

class PlayerInput {
public:
    /// Creates the action set from the embedded description and looks up the Player map and its
    /// 14 actions; the actions read `system`'s devices. A missing map or action stops the program
    /// (the description is part of the build, so it is a build fault).
    explicit PlayerInput(InputSystem& system);
    ~PlayerInput();
    PlayerInput(const PlayerInput&) = delete;
    PlayerInput& operator=(const PlayerInput&) = delete;

    PlayerActions Player() { return PlayerActions(*this); }

    void Enable();
    void Disable();
    /// Destroys the action set; the wrapper must not be used afterwards.
    void Dispose();

    /// An action by "Map/Action" or name; nullptr when missing, with an error line when
    /// `throwIfNotFound` asks for one (no exception leaves a component).
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    /// Index in bindings() of the first binding matching `mask`, and its action; -1 when none.
    int FindBinding(const InputBinding& mask, InputAction** action) const;
    bool Contains(const InputAction* action) const;
    /// Every action of the set, in order.
    const std::vector<InputAction*>& actions() const;
    auto begin() const { return actions().begin(); }
    auto end() const { return actions().end(); }
    std::vector<InputBinding> bindings() const;
    /// Binding filter; none is used.
    std::optional<InputBinding> bindingMask;
    /// Devices the set is limited to: empty means every device.
    std::span<const std::string> devices() const { return {}; }
    /// Control schemes: the set has none.
    std::span<const std::string> controlSchemes() const { return {}; }

    InputActionAsset& asset() const { return *asset_; }

    /// The embedded description's text.
    static const char* EmbeddedText();

private:
    friend class PlayerActions;
    static void Dispatch(void* self, const InputCallbackContext& context);

    std::unique_ptr<InputActionAsset> asset_;
    InputActionMap* player_ = nullptr;
    InputAction* actions_[14] = {};
    IPlayerActions* callbacks_ = nullptr;
};

}  // namespace waymark::game

/*
 * Owns the Player action set of the level and ties its enabled state to that of the component.
 * Awake builds the set, which OnEnable and OnDisable then switch; both accept that it does not
 * exist yet.
 */
#include "waymark/game/input/InputManager.h"

#include "waymark/input/InputSystem.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

WAYMARK_COMPONENT(InputManager, "InputManager") {
    type.AwakesFirst();
    type.Summary(
        "The level's input manager: registers itself and enables the Player actions that the "
        "player components poll.");
}

// Shared by all instances, which is how a second manager learns that one is already registered.
FirstRegistered<InputManager> InputManager::registered_;

void InputManager::Awake() {
    // One manager per level: the first one created stays registered.
    if (!registered_.Register(*this)) world().Destroy(object());
    inputActions_ = std::make_unique<PlayerInput>(world().EnsureSystem<InputSystem>());
}

void InputManager::OnEnable() {
    if (inputActions_) inputActions_->Enable();
}

void InputManager::OnDisable() {
    if (inputActions_) inputActions_->Disable();
}

}  // namespace waymark::game

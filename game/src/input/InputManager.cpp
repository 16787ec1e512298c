#include "waymark/game/input/InputManager.h"

#include "waymark/input/InputSystem.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

WAYMARK_COMPONENT(InputManager, "InputManager") {}

ClassWide<Ref<InputManager>> InputManager::registered_;

void InputManager::Awake() {
    InputManager* current = registered_->Get();
    if (current && current != this) {
        // One manager per level: the first one created stays registered.
        world().Destroy(object());
    } else {
        *registered_ = Ref<InputManager>(this);
    }
    inputActions_ = std::make_unique<PlayerInput>(world().EnsureSystem<InputSystem>());
}

void InputManager::OnEnable() {
    if (inputActions_) inputActions_->Enable();
}

void InputManager::OnDisable() {
    if (inputActions_) inputActions_->Disable();
}

}  // namespace waymark::game

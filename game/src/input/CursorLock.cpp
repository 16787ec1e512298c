#include "waymark/game/input/CursorLock.h"

#include "waymark/input/InputSystem.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

WAYMARK_COMPONENT(CursorLock, "CursorLock") {
    type.Operation<&CursorLock::_LockCursor>("_LockCursor");
    type.Operation<&CursorLock::_UnLockCursor>("_UnLockCursor");
}

void CursorLock::_LockCursor() {
    InputSystem& input = world().EnsureSystem<InputSystem>();
    input.SetPointerLocked(true);
    input.SetPointerVisible(false);
}

void CursorLock::_UnLockCursor() {
    InputSystem& input = world().EnsureSystem<InputSystem>();
    input.SetPointerLocked(false);
    input.SetPointerVisible(true);
}

}  // namespace waymark::game

/*
 * Switches the pointer between locked and hidden, and free and visible. Each operation sets both
 * properties, so the outcome does not depend on the state before, and calling one twice changes
 * nothing further.
 */
#include "waymark/game/input/CursorLock.h"

#include "waymark/input/InputSystem.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

WAYMARK_COMPONENT(CursorLock, "CursorLock") {
    type.Summary(
        "Locks and hides the pointer, or frees and shows it, when its operations are called.");
    type.Operation<&CursorLock::_LockCursor>("_LockCursor")
        .Doc("Locks the pointer to the window and hides it.");
    type.Operation<&CursorLock::_UnLockCursor>("_UnLockCursor")
        .Doc("Releases the pointer lock and shows the pointer.");
}

// Lock and visibility are separate settings of the InputSystem, so both have to be set here and
// both undone in _UnLockCursor.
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

#pragma once
// Two event-list targets that lock and hide, or release and show, the pointer (menus opening
// and closing on desktop).

#include "waymark/core/Component.h"

namespace waymark::game {

class CursorLock : public Component {
public:
    /// Locks the pointer to the window and hides it.
    void _LockCursor();
    /// Releases the pointer lock and shows the pointer.
    void _UnLockCursor();
};

}  // namespace waymark::game

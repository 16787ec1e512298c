#include "waymark/game/interaction/FocusTracker.h"

#include "waymark/game/interaction/IntractableObject.h"

namespace waymark::game {

void FocusTracker::Track(IntractableObject* restingOn) {
    // A focused object that was destroyed or deactivated is let go of, so focus works again.
    if (isFocused) {
        IntractableObject* f = focusedObject.Get();
        if (!f || !f->isActiveAndEnabled()) isFocused = false;
    }
    // A switched-off object is no focus target: resting on it would enter it every frame,
    // since the line above lets it go again on the next.
    if (restingOn && !restingOn->isActiveAndEnabled()) restingOn = nullptr;
    if (!restingOn) {
        clearFocus();
        return;
    }
    if (!isFocused) {
        focusedObject = restingOn;
        restingOn->EnterOnFocus();
        isFocused = true;
    } else if (focusedObject.Get() != restingOn) {
        clearFocus();
    }
}

void FocusTracker::clearFocus() {
    IntractableObject* f = focusedObject.Get();
    if (f && isFocused) {
        f->ExitOnFocus();
        isFocused = false;
    }
}

}  // namespace waymark::game

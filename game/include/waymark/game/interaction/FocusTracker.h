#pragma once
// The focus bookkeeping the look and pointer interacters share: one focused object at a time,
// moved from A to B over two frames (A's exit, then B's enter).

#include "waymark/core/Ref.h"

namespace waymark::game {

class IntractableObject;

class FocusTracker {
public:
    /// One frame's result: the interactable object the ray rests on, or nullptr.
    void Track(IntractableObject* restingOn);
    void clearFocus();

    Ref<IntractableObject> focusedObject;
    bool isFocused = false;
};

}  // namespace waymark::game

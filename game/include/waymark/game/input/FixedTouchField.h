#pragma once
// The touch look field: a (usually transparent) interface element (an object with a ScreenRect)
// over the part of the screen used for looking. It records whether a finger is down on it and which
// pointer that is; the mobile camera turns the view only while it is pressed and reads that
// pointer's motion.

#include "waymark/core/Component.h"
#include "waymark/ui/PointerEvent.h"

namespace waymark::game {

class FixedTouchField : public Component, public PointerListener {
public:
    /// Pointer id of the last press on the field (the finger index for touches); kept after
    /// release.
    int32_t PointerId = 0;
    /// A press on the field is in progress.
    bool Pressed = false;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
};

}  // namespace waymark::game

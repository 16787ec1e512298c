#pragma once
// A pointer going down or up (or moving while down) on an interface element.

#include "waymark/core/Math.h"

namespace waymark {

class ScreenRect;

struct PointerEvent {
    /// The finger index for a touch (0 for the first finger, as in "<Touchscreen>/touch0");
    /// kMouseLeft, kMouseRight or kMouseMiddle for the mouse buttons.
    int pointerId = 0;
    /// Screen position in pixels (origin bottom-left, y up).
    Vec2 position{0.f};
    /// Where this pointer went down.
    Vec2 pressPosition{0.f};
    /// The element that received the press.
    ScreenRect* element = nullptr;

    static constexpr int kMouseLeft = -1;
    static constexpr int kMouseRight = -2;
    static constexpr int kMouseMiddle = -3;
};

/// Implemented by components that hear pointer presses on their object's interface element
/// (ScreenRect): the top-most element under a pointer takes the press (or, when nothing on its
/// object listens, the nearest ancestor element whose object does), and the same element gets
/// the release wherever the pointer is then.
class PointerListener {
public:
    virtual ~PointerListener() = default;
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
};

/// Implemented by components that follow a pointer while it is held down on their element
/// (on-screen sticks); called once per frame in which the pointer moved.
class PointerDragHandler {
public:
    virtual ~PointerDragHandler() = default;
    virtual void OnPointerDrag(const PointerEvent& event) = 0;
};

}  // namespace waymark

#pragma once
// A screen-space rectangle on a scene object: the part of the screen an interface element
// covers. Its object's world position is its place on the screen in pixels (origin bottom-left,
// y up); `size` and `pivot` give the rectangle around it. Elements with `raycastTarget` receive
// pointer presses: the top-most element under a pointer gets OnPointerDown on every enabled
// component of its object, and the same element gets OnPointerUp when that pointer goes up.

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"

namespace waymark {

class ScreenRect : public Component {
public:
    /// Width and height in pixels, before the object's scale.
    Vec2 size{100.f, 100.f};
    /// The point of the rectangle at the object's position: (0, 0) bottom-left, (1, 1) top-right.
    Vec2 pivot{0.5f, 0.5f};
    /// Drawing order: higher is on top. Equal orders follow the hierarchy (children over their
    /// parent, later siblings over earlier ones).
    int32_t sortOrder = 0;
    /// Whether the element takes pointer presses.
    bool raycastTarget = true;

    /// Bottom-left and top-right corners on the screen.
    Vec2 min() const;
    Vec2 max() const;
    bool Contains(Vec2 screenPoint) const;
    /// True when this element is drawn over `other`.
    bool IsAbove(const ScreenRect& other) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace waymark

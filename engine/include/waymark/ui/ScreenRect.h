#pragma once
// A screen-space rectangle on a scene object: the part of the screen an interface element
// covers, in pixels (origin bottom-left, y up). The pivot sits at the anchor point (a point of
// the parent element's rectangle, or of the screen for an element whose parent object has no
// ScreenRect) moved by the object's position relative to its parent; `size` and `pivot` give the
// rectangle around it. Anchors that differ on an axis stretch the element with its parent, so one
// layout fits a phone in portrait, in landscape and a desktop window. With the default anchors
// of (0, 0) a top-level element's world position is its place on the screen.
//
// Elements with `raycastTarget` receive pointer presses: the top-most element under a pointer
// gets OnPointerDown on every enabled component of its object, and the same element gets
// OnPointerUp when that pointer goes up. `opacity`, `rotation` and `scale` are the element's
// inline style: they change how it and the elements below it are drawn, not where it lies.

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"

namespace waymark {

class ScreenRect : public Component {
public:
    /// Width and height in pixels, before the object's scale.
    Vec2 size{100.f, 100.f};
    /// The point of the rectangle at the object's position: (0, 0) bottom-left, (1, 1) top-right.
    Vec2 pivot{0.5f, 0.5f};
    /// Drawing order: higher is on top. It adds to the parent element's, so a raised panel
    /// raises its contents. Equal orders follow the hierarchy (children over their parent, later
    /// siblings over earlier ones).
    int32_t sortOrder = 0;
    /// Whether the element takes pointer presses.
    bool raycastTarget = true;
    /// Points of the parent rectangle (0 to 1 on each axis) that the element is anchored to.
    /// Equal anchors place it; different ones on an axis stretch it, `size` then adding to the
    /// stretched length.
    Vec2 anchorMin{0.f, 0.f};
    Vec2 anchorMax{0.f, 0.f};
    /// Inline style: opacity (0 to 1, multiplied down the tree), rotation in degrees
    /// (counter-clockwise on screen, about the element's centre) and scale about its centre.
    float opacity = 1.f;
    float rotation = 0.f;
    Vec2 scale{1.f, 1.f};

    /// The element's parent element: the ScreenRect of its parent object, or nullptr.
    ScreenRect* parentRect() const;
    /// Size in pixels after stretching and the object's scale.
    Vec2 scaledSize() const;
    /// Where the pivot lies on the screen.
    Vec2 pivotPosition() const;
    /// Opacity multiplied by every ancestor element's.
    float effectiveOpacity() const;
    /// sortOrder added to every ancestor element's.
    int32_t effectiveSortOrder() const;
    /// Shows or hides the element: activates or deactivates its object.
    void SetVisible(bool visible);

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

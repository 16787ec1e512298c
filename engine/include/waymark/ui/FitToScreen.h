#pragma once
// Shrinks an interface element, with everything below it, on a screen too small for the layout
// it was made for: a touch layout drawn for a landscape window still fits a phone held upright.
// The element's object is scaled uniformly by the smaller of the screen's width and height over
// `referenceSize` (never above 1, never below `minScale`); positions, sizes, presses and text
// shrink alike, toward the element's pivot. Put it on a group anchored to a corner.

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"

namespace waymark {

class FitToScreen : public Component {
public:
    /// The smallest screen, in pixels, on which the element is shown at its own size.
    Vec2 referenceSize{1280.f, 720.f};
    /// The least the element shrinks to.
    float minScale = 0.25f;

    /// The scale for a screen of `screen` pixels.
    float ScaleFor(Vec2 screen) const;

    void OnEnable() override;
    void Update() override;

private:
    void Fit();
};

}  // namespace waymark

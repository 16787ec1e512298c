/*
 * Keeps the object's local scale matched to the screen size, checking when enabled and again on
 * each Update, so x and y scales set elsewhere are overwritten.
 */
#include "waymark/ui/FitToScreen.h"

#include <algorithm>

#include "waymark/core/Transform.h"
#include "waymark/input/InputSystem.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

WAYMARK_COMPONENT(FitToScreen, "FitToScreen") {
    type.Summary(
        "Shrinks its interface element, and everything below it, uniformly on a screen smaller "
        "than the layout was made for.");
    type.Field<&FitToScreen::referenceSize>("referenceSize")
        .Range(1, 100000)
        .Doc("The smallest screen, in pixels, on which the element keeps its own size.");
    type.Field<&FitToScreen::minScale>("minScale")
        .Range(0.05, 1)
        .Doc("The least the element shrinks to, 0.05 to 1.");
}

float FitToScreen::ScaleFor(Vec2 screen) const {
    // The tighter axis decides: a 1280 x 720 reference on a 960 x 720 screen gives min(1, 0.75, 1)
    // = 0.75. The floor of 1 on the reference prevents division by zero.
    const float s = std::min({1.f, screen.x / std::max(referenceSize.x, 1.f),
                              screen.y / std::max(referenceSize.y, 1.f)});
    // std::clamp needs its lower bound no higher than its upper one, hence the cap on minScale.
    return std::clamp(s, std::min(minScale, 1.f), 1.f);
}

void FitToScreen::OnEnable() {
    Fit();
}

// The screen may turn or be resized at any frame; the scale follows before the next layout.
void FitToScreen::Update() {
    Fit();
}

void FitToScreen::Fit() {
    const InputSystem* input = world().GetSystem<InputSystem>();
    const float s = ScaleFor(input ? input->screenSize() : Vec2(1280.f, 720.f));
    const Vec3 now = transform().localScale();
    if (now.x != s || now.y != s) transform().SetLocalScale(Vec3(s, s, 1.f));
}

}  // namespace waymark

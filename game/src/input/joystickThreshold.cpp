/*
 * Measures, every frame, how far the knob lies from this object and maps that distance linearly
 * onto 0 to 1 between minDistance and maxDistance. The results stay in two fields for others to
 * read; no event is raised.
 */
#include "waymark/game/input/joystickThreshold.h"

#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

WAYMARK_COMPONENT(joystickThreshold, "joystickThreshold") {
    type.Summary(
        "On an on-screen stick's centre: measures how far the knob is pushed, as a fraction from 0 "
        "to 1.");
    type.Field<&joystickThreshold::Joystick>("Joystick").Doc("The stick's knob.");
    type.Field<&joystickThreshold::minDistance>("minDistance")
        .Doc("Distance at which the fraction is 0.");
    type.Field<&joystickThreshold::maxDistance>("maxDistance")
        .Doc("Distance at which the fraction reaches 1.");
    type.Field<&joystickThreshold::distancePercentage>("distancePercentage")
        .Hidden()
        .Doc("The fraction, within 0 to 1.");
    type.Field<&joystickThreshold::distance>("distance")
        .Hidden()
        .Doc("The knob's distance from this object.");
}

void joystickThreshold::Update() {
    SceneObject* knob = Joystick.Get();
    // Without a knob both results keep their last values instead of falling to 0.
    if (!knob) {
        unsetKnob_.Report(*this, "Joystick", "not set; nothing to measure");
        return;
    }
    unsetKnob_.Reset();
    distance = glm::length(transform().position() - knob->transform().position());
    // With minDistance 20 and maxDistance 100 the range is 80: a distance of 60 gives 0.5, while
    // 10 clamps to 0 and 120 to 1.
    const float range = maxDistance - minDistance;
    // A range that is empty or reversed has no fraction to give: it reads 0 rather than
    // dividing by zero or flipping the scale.
    distancePercentage = range > 0.f ? math::Clamp01((distance - minDistance) / range) : 0.f;
}

}  // namespace waymark::game

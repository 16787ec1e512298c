#include "waymark/game/input/joystickThreshold.h"

#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

WAYMARK_COMPONENT(joystickThreshold, "joystickThreshold") {
    type.Field<&joystickThreshold::Joystick>("Joystick");
    type.Field<&joystickThreshold::minDistance>("minDistance");
    type.Field<&joystickThreshold::maxDistance>("maxDistance");
    type.Field<&joystickThreshold::distancePercentage>("distancePercentage");
    type.Field<&joystickThreshold::distance>("distance");
}

void joystickThreshold::Update() {
    SceneObject* knob = Joystick.Get();
    if (!knob) {
        if (!reported_) {
            Log::Error(object().name() +
                       ".joystickThreshold.Joystick: not set; nothing to measure");
            reported_ = true;
        }
        return;
    }
    distance = glm::length(transform().position() - knob->transform().position());
    const float range = maxDistance - minDistance;
    // A range that is empty or reversed has no fraction to give: it reads 0 rather than
    // dividing by zero or flipping the scale.
    distancePercentage = range > 0.f ? math::Clamp01((distance - minDistance) / range) : 0.f;
}

}  // namespace waymark::game

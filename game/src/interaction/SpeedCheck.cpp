#include "waymark/game/interaction/SpeedCheck.h"

namespace waymark::game {

void SpeedCheck::Start() {
    lastPosition = transform().position();
    Invoke<&SpeedCheck::arm>(0.2f);
}

void SpeedCheck::Update() {
    const Vec3 p = transform().position();
    const float dt = time().deltaTime;
    const Vec3 previous = lastPosition;
    lastPosition = p;
    if (!isArmed) return;
    // A paused frame (no game time passed) has no speed to measure: keep the last one.
    if (!(dt > 0.f)) return;
    currentSpeed = glm::length(p - previous) / dt;
    if (currentSpeed > maxSpeed && !aboveMax) {
        OnMoreThanMaxSpeed.Raise();
        aboveMax = true;
    } else if (currentSpeed < maxSpeed && aboveMax) {
        OnLessThanMaxSpeed.Raise();
        aboveMax = false;
    }
}

WAYMARK_COMPONENT(SpeedCheck, "SpeedCheck") {
    type.Field<&SpeedCheck::maxSpeed>("maxSpeed");
    type.Field<&SpeedCheck::OnMoreThanMaxSpeed>("OnMoreThanMaxSpeed");
    type.Field<&SpeedCheck::OnLessThanMaxSpeed>("OnLessThanMaxSpeed");
    type.Field<&SpeedCheck::aboveMax>("aboveMax").Hidden();
    type.Field<&SpeedCheck::currentSpeed>("currentSpeed");
    type.Field<&SpeedCheck::lastPosition>("lastPosition").Hidden();
    type.Field<&SpeedCheck::isArmed>("isArmed").Hidden();
}

}  // namespace waymark::game

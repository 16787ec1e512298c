/*
 * Derives speed from how far the object moved since the last frame and raises a list when it
 * crosses maxSpeed. aboveMax remembers the side last reported, so a steady speed raises nothing
 * further.
 */
#include "waymark/game/interaction/SpeedCheck.h"

namespace waymark::game {

void SpeedCheck::Start() {
    lastPosition = transform().position();
    // Update measures nothing until isArmed is set; arm is due 0.2 s from here.
    Invoke<&SpeedCheck::arm>(0.2f);
}

void SpeedCheck::Update() {
    const Vec3 p = transform().position();
    const float dt = time().deltaTime;
    const Vec3 previous = lastPosition;
    // Updated before both early returns, so a jump made while unarmed or paused is not counted as
    // speed in the next measured frame.
    lastPosition = p;
    if (!isArmed) return;
    // A paused frame (no game time passed) has no speed to measure: keep the last one.
    if (!(dt > 0.f)) return;
    // Moving 0.5 units in a 0.02 s frame gives 25 units per second.
    currentSpeed = glm::length(p - previous) / dt;
    // A speed exactly equal to maxSpeed raises neither list and leaves aboveMax alone.
    if (currentSpeed > maxSpeed && !aboveMax) {
        OnMoreThanMaxSpeed.Raise();
        aboveMax = true;
    } else if (currentSpeed < maxSpeed && aboveMax) {
        OnLessThanMaxSpeed.Raise();
        aboveMax = false;
    }
}

WAYMARK_COMPONENT(SpeedCheck, "SpeedCheck") {
    type.Summary(
        "Raises a list when its object's speed rises above a limit, and another when it falls "
        "back.");
    type.Field<&SpeedCheck::maxSpeed>("maxSpeed").Doc("The speed limit in world units per second.");
    type.Field<&SpeedCheck::OnMoreThanMaxSpeed>("OnMoreThanMaxSpeed")
        .Doc("Raised when the object's speed rises above maxSpeed.");
    type.Field<&SpeedCheck::OnLessThanMaxSpeed>("OnLessThanMaxSpeed")
        .Doc("Raised when the speed falls back below maxSpeed.");
    type.Field<&SpeedCheck::aboveMax>("aboveMax")
        .Hidden()
        .Doc("True after OnMoreThanMaxSpeed until OnLessThanMaxSpeed.");
    type.Field<&SpeedCheck::currentSpeed>("currentSpeed")
        .Hidden()
        .Doc("The last measured speed (computed).");
    type.Field<&SpeedCheck::lastPosition>("lastPosition")
        .Hidden()
        .Doc("The object's world position in the previous frame.");
    type.Field<&SpeedCheck::isArmed>("isArmed").Hidden().Doc(
        "Speed checks run only once this is set, a frame after start.");
}

}  // namespace waymark::game

/*
 * Watches one target and raises a list when it changes sides of the radius, not on every frame.
 * Update compares the fresh distance with isInside, which remembers the side last reported.
 */
#include "waymark/game/interaction/DistanceCheck.h"

#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"

namespace waymark::game {

void DistanceCheck::Update() {
    SceneObject* t = target.Get();
    // With no target the check stops here: isInside stays as it was, and losing a target that was
    // inside raises nothing.
    if (!t) return;
    distance = glm::distance(transform().position(), t->transform().position());
    // The radius itself counts as inside: with distanceThreshold 3, a distance of exactly 3 enters
    // and 3.01 leaves.
    if (distance > distanceThreshold && isInside) {
        onOutOfDistance.Raise();
        isInside = false;
        Log::Info("onOutOfDistance");
    } else if (distance <= distanceThreshold && !isInside) {
        onEnterDistance.Raise();
        isInside = true;
        Log::Info("onEnterDistance");
    }
}

WAYMARK_COMPONENT(DistanceCheck, "DistanceCheck") {
    type.Summary(
        "Raises a list when a target object comes within a radius of this one, and another when it "
        "leaves.");
    type.Field<&DistanceCheck::target>("target").Doc("The object whose distance is watched.");
    type.Field<&DistanceCheck::distanceThreshold>("distanceThreshold")
        .Doc("The radius in world units.");
    type.Field<&DistanceCheck::onOutOfDistance>("onOutOfDistance")
        .Doc("Raised when the target leaves the radius.");
    type.Field<&DistanceCheck::onEnterDistance>("onEnterDistance")
        .Doc("Raised when the target comes within the radius.");
    type.Field<&DistanceCheck::distance>("distance")
        .Hidden()
        .Doc("The last measured distance (computed).");
    type.Field<&DistanceCheck::isInside>("isInside")
        .Hidden()
        .Doc("True after onEnterDistance until onOutOfDistance.");
}

}  // namespace waymark::game

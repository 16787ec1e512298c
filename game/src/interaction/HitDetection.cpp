/*
 * Filters collisions by impact speed and, if targetTag is filled, by tag before raising OnHit.
 */
#include "waymark/game/interaction/HitDetection.h"

#include "waymark/core/SceneObject.h"

namespace waymark::game {

void HitDetection::OnCollisionEnter(const CollisionInfo& collision) {
    // The length ignores direction, so a glancing touch counts like a head-on one of the same
    // relative speed. The threshold itself does not pass: at 5, a speed of 5 is ignored.
    const float speed = glm::length(collision.relativeVelocity);
    if (targetTag.empty()) {
        if (speed > collisionForceThreshold) OnHit.Raise();
        return;
    }
    // No stop after a match, as for Trigger.
    for (size_t i = 0; i < targetTag.size(); ++i) {
        // OnHit is raised once per matching entry, so a tag listed twice raises it twice for one
        // collision.
        const SceneObject* other = collision.object.Get();
        if (speed > collisionForceThreshold && other && other->CompareTag(targetTag[i]))
            OnHit.Raise();
    }
}

WAYMARK_COMPONENT(HitDetection, "HitDetection") {
    type.Summary("On a colliding body: raises a list on a collision harder than a threshold.");
    type.Field<&HitDetection::targetTag>("targetTag")
        .Doc("Tags that count; an empty list counts every body.");
    type.Field<&HitDetection::collisionForceThreshold>("collisionForceThreshold")
        .Doc("Relative speed in units per second that a collision must exceed.");
    type.Field<&HitDetection::OnHit>("OnHit").Doc(
        "Raised on a hard enough collision with a counted body.");
}

}  // namespace waymark::game

#include "waymark/game/interaction/HitDetection.h"

#include "waymark/core/SceneObject.h"

namespace waymark::game {

void HitDetection::OnCollisionEnter(const CollisionInfo& collision) {
    const float speed = glm::length(collision.relativeVelocity);
    if (targetTag.empty()) {
        if (speed > collisionForceThreshold) OnHit.Raise();
        return;
    }
    // No stop after a match, as for Trigger.
    for (size_t i = 0; i < targetTag.size(); ++i) {
        const SceneObject* other = collision.object.Get();
        if (speed > collisionForceThreshold && other && other->CompareTag(targetTag[i]))
            OnHit.Raise();
    }
}

WAYMARK_COMPONENT(HitDetection, "HitDetection") {
    type.Field<&HitDetection::targetTag>("targetTag");
    type.Field<&HitDetection::collisionForceThreshold>("collisionForceThreshold");
    type.Field<&HitDetection::OnHit>("OnHit");
}

}  // namespace waymark::game

/*
 * Takes the collider a Trigger last recorded and resets the local placement of that collider's
 * object. With no Trigger set, or none recorded, a call reports a configuration error and moves
 * nothing.
 */
#include "waymark/game/actions/ResetLocalTransformFromTrigger.h"

#include "waymark/core/ComponentHelpers.h"

namespace waymark::game {

void ResetLocalTransformFromTrigger::_Trigger() {
    Trigger* t = trigger.Get();
    if (!t) return ConfigError(*this, "trigger", "is not set");
    Collider* other = t->OtherCollider.Get();
    if (!other) return ConfigError(*this, "trigger", "has seen no body yet");
    // Local values make the result depend on the parent: under one at (5, 0, 2) the body lands
    // there. Scale is left alone.
    other->object().transform().SetLocalPositionAndRotation(Vec3(0.f), math::Identity());
}

WAYMARK_COMPONENT(ResetLocalTransformFromTrigger, "ResetLocalTransformFromTrigger") {
    type.Summary("Snaps the last body a Trigger saw onto its parent's origin.");
    type.Field<&ResetLocalTransformFromTrigger::trigger>("trigger").Required().Doc(
        "The Trigger whose last body is reset.");
    type.Operation<&ResetLocalTransformFromTrigger::_Trigger>("_Trigger")
        .Doc("Zeroes the body's local position and rotation.");
}

}  // namespace waymark::game

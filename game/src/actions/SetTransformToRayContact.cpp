/*
 * Places Target at the hit stored in RaycastShoot::HitInfo, which belongs to the class, so no
 * reference to a particular shooter is needed.
 */
#include "waymark/game/actions/SetTransformToRayContact.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/game/interaction/RaycastShoot.h"

namespace waymark::game {

void SetTransformToRayContact::_Trigger() {
    if (!Target) return ConfigError(*this, "Target", "is not set");
    const RayHit& hit = *RaycastShoot::HitInfo;
    Vec3 n = hit.normal;
    // Works out to (-n.z, 0, n.x), a horizontal direction along the surface: a wall facing (0, 0,
    // 1) gives (-1, 0, 0).
    Vec3 forward = glm::cross(Vec3(0.f, -1.f, 0.f), n);
    // A level floor (or the empty hit) gives no forward: stand upright, unturned.
    Quat rotation = math::Identity();
    // A flat ceiling also gives a zero forward, so Target stands upright there too.
    if (glm::length(forward) > 1e-6f && glm::length(n) > 1e-6f)
        rotation = math::LookRotation(forward, n);
    Target->transform().SetPositionAndRotation(hit.point, rotation);
}

WAYMARK_COMPONENT(SetTransformToRayContact, "SetTransformToRayContact") {
    type.Summary("Stands Target on the last shot or tap hit, its up along the surface normal.");
    type.Field<&SetTransformToRayContact::Target>("Target").Required().Doc(
        "The object placed at the hit.");
    type.Operation<&SetTransformToRayContact::_Trigger>("_Trigger")
        .Doc("Places Target on the last ray hit.");
}

}  // namespace waymark::game

/*
 * Fires a single ray per _ShootRay call and announces a hit in a fixed order: the shared HitInfo
 * is written, then the target's customEvent is raised if it has a receiver, then OnRayShoot. A
 * miss does none of this.
 */
#include "waymark/game/interaction/RaycastShoot.h"

#include "waymark/core/Log.h"
#include "waymark/game/interaction/RaycastReceiver.h"
#include "waymark/level/LintView.h"
#include "waymark/physics/PhysicsWorld.h"

namespace waymark::game {

void RaycastShoot::Record(const RayHit& hit) {
    *HitInfo = hit;
}

void RaycastShoot::_ShootRay() {
    SceneObject* from = shootPoint.Get();
    if (!from) {
        ConfigError(*this, "shootPoint", "is not set");
        return;
    }
    Ray ray{from->transform().position(), from->transform().forward()};
    // Cast into a local, so a miss leaves the previous hit in HitInfo; ToolPickup can then still
    // act on an earlier shot.
    RayHit hit;
    if (!PhysicsWorld::Of(world()).Raycast(ray, hit, RayRadius, Mask)) return;
    // Stored before any list runs, so a listener that calls ToolPickup::_Toggle sees this shot's
    // hit.
    Record(hit);
    if (SceneObject* target = hit.object())
        if (auto* receiver = target->GetComponent<RaycastReceiver>()) receiver->customEvent.Raise();
    OnRayShoot.Raise();
}

namespace {

void CheckRayLength(LintView& v) {
    if (v.Float("RayRadius") <= 0.f)
        v.Warn("RayRadius", "is 0: the ray has no length and hits nothing");
}

}  // namespace

WAYMARK_COMPONENT(RaycastShoot, "RaycastShoot") {
    type.Lint(&CheckRayLength);
    using R = RaycastShoot;
    type.Summary(
        "A shot ray on request from shootPoint straight ahead; tells the hit object's "
        "RaycastReceiver and keeps the hit for ToolPickup and SetTransformToRayContact.");
    type.Field<&R::RayRadius>("RayRadius").Doc("Length of the shot ray in world units.");
    type.Field<&R::Mask>("Mask").Doc("Layers the shot ray can hit.");
    type.Field<&R::shootPoint>("shootPoint")
        .Required()
        .Doc("Origin and forward direction of the ray.");
    type.Field<&R::OnRayShoot>("OnRayShoot").Doc("Raised after every shot that hits something.");
    type.Operation<&R::_ShootRay>("_ShootRay").Doc("Casts one shot ray.");
}

}  // namespace waymark::game

/*
 * Casts a ray along shootPoint's forward direction each frame and hands the IntractableObject it
 * rests on, or null, to the FocusTracker, which decides when focus is gained or lost.
 */
#include "waymark/game/interaction/RaycastLookIntracter.h"

#include "waymark/core/Log.h"
#include "waymark/game/interaction/IntractableObject.h"
#include "waymark/level/LintView.h"
#include "waymark/physics/PhysicsWorld.h"

namespace waymark::game {

void RaycastLookIntracter::Update() {
    SceneObject* from = shootPoint.Get();
    if (!from) {
        noShootPoint_.Report(*this, "shootPoint", "is not set");
        // Without this, the object last looked at would keep its focus while no ray is cast.
        focus.clearFocus();
        return;
    }
    noShootPoint_.Reset();
    Ray ray{from->transform().position(), from->transform().forward()};
    IntractableObject* resting = nullptr;
    // The distance test is strict: with RayRadius 3 a hit at 2.9 counts and one at exactly 3 does
    // not.
    if (PhysicsWorld::Of(world()).Raycast(ray, HitInfo, RayRadius, Mask) &&
        HitInfo.distance < RayRadius) {
        if (SceneObject* hit = HitInfo.object()) resting = hit->GetComponent<IntractableObject>();
    }
    // Called with null too, since that is how focus ends. Moving straight from one object to
    // another takes two frames: the first lets go, the next enters.
    focus.Track(resting);
}

namespace {

void CheckRayLength(LintView& v) {
    if (v.Float("RayRadius") <= 0.f)
        v.Warn("RayRadius", "is 0: the ray has no length and hits nothing");
}

}  // namespace

WAYMARK_COMPONENT(RaycastLookIntracter, "RaycastLookIntracter") {
    type.Lint(&CheckRayLength);
    using R = RaycastLookIntracter;
    type.Summary("Focus follows the view: a ray from shootPoint straight ahead every frame.");
    type.Field<&R::RayRadius>("RayRadius").Doc("Length of the ray in world units (not a radius).");
    type.Field<&R::Mask>("Mask").Doc("Layers the ray can hit.");
    type.Field<&R::shootPoint>("shootPoint")
        .Doc("The ray starts at its position and runs along its forward direction.");
}

}  // namespace waymark::game

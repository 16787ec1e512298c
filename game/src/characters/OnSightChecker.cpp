/*
 * Tells listeners when an object comes into and goes out of the player's sight. Rendering is the
 * first gate: while isVisible is false, Update casts no ray. After that a ray from the main camera
 * to the object's position decides, and isOnSight remembers the last answer so that only changes
 * are raised. A lint check compares the ray's layer mask with the object's own layer at design
 * level.
 */
#include "waymark/game/characters/OnSightChecker.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/level/LintView.h"
#include "waymark/physics/Collider.h"
#include "waymark/physics/PhysicsWorld.h"
#include "waymark/physics/RayHit.h"
#include "waymark/render/Camera.h"
#include "waymark/render/Renderer.h"

namespace waymark::game {

void OnSightChecker::Awake() {
    mainCamera_ = Camera::FindMain(world());
}

// Clears both flags before raising, so a listener already reads the object as out of sight, and
// the next OnSight needs a new ray hit.
void OnSightChecker::OnBecameInvisible() {
    isVisible = false;
    isOnSight = false;
    // Raised whether or not the object was on sight.
    OutSight.Raise();
}

void OnSightChecker::Update() {
    if (!isVisible) return;
    Camera* camera = mainCamera_.Get();
    if (!camera) {
        ConfigError(*this, "mainCamera", "no main camera (an active camera tagged MainCamera)");
        return;
    }
    const Vec3 from = camera->transform().position();
    const Vec3 to = transform().position() - from;
    // With the camera exactly at the object's position the direction has zero length and cannot be
    // normalized, so the frame is skipped and isOnSight keeps its value.
    if (glm::dot(to, to) <= 0.f) return;
    RayHit hit;
    // A ray that hits nothing also leaves isOnSight as it was; only a hit on this or another
    // object can change it here.
    if (!PhysicsWorld::Of(world()).Raycast(Ray{from, glm::normalize(to)}, hit,
                                           PhysicsWorld::kNoLimit, layerMask))
        return;
    // Only a collider of this very object counts; one on a child is something else.
    if (hit.object() == &object()) {
        // Raised on the change only: a hit on every one of ten frames gives a single OnSight. The
        // flag is set after the raise, so listeners still read the old value.
        if (!isOnSight) {
            OnSight.Raise();
            isOnSight = true;
        }
    } else if (isOnSight) {
        OutSight.Raise();
        isOnSight = false;
    }
}

namespace {

// The sight ray must be able to reach the object's own collider: the mask has to hold its layer.
void CheckMask(LintView& v) {
    const uint32_t mask = v.Mask("layerMask");
    const uint8_t layer = v.Layer(v.object());
    // Each layer is one bit of the mask. Example: layer 3 is bit value 8; a mask of 5 holds layers
    // 0 and 2, and 5 & 8 is 0, so the second warning is given. The empty mask is tested first
    // because it would fail that test too.
    if (mask == 0)
        v.Warn("layerMask", "is empty: the sight ray hits nothing, so OnSight is never raised");
    else if ((mask & (1u << layer)) == 0)
        v.Warn("layerMask", Concat("leaves out the object's own layer ", int(layer),
                                   ": the sight ray never reaches its collider, so OnSight is "
                                   "never raised"));
}

}  // namespace

WAYMARK_COMPONENT(OnSightChecker, "OnSightChecker") {
    type.Needs<Renderer>(PartnerPlace::OwnObject);
    type.Needs<Collider>(PartnerPlace::OwnObject);
    type.Lint(&CheckMask);
    type.Summary(
        "Raises OnSight when its object comes into the player's view (rendered, and not hidden "
        "behind colliders on layerMask) and OutSight when it leaves it.");
    type.Field<&OnSightChecker::layerMask>("layerMask")
        .Doc("The layers the sight ray from the main camera can hit.");
    type.Field<&OnSightChecker::OnSight>("OnSight").Doc("Raised when the object comes into sight.");
    type.Field<&OnSightChecker::OutSight>("OutSight")
        .Doc("Raised when the object goes out of sight, and each time it stops being rendered.");
    type.Field<&OnSightChecker::isVisible>("isVisible")
        .Hidden()
        .Doc("True while some camera renders the object.");
    type.Field<&OnSightChecker::isOnSight>("isOnSight")
        .Hidden()
        .Doc("True after OnSight, until OutSight.");
}

}  // namespace waymark::game

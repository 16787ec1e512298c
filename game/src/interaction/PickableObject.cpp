/*
 * Hands itself to the PickupManager when asked to be picked up. The manager does the moving,
 * parenting and physics switching; this component supplies the hold point, the scale to restore
 * and its own lists. Awake must run before a pick, because it finds the manager and records the
 * scale.
 */
#include "waymark/game/interaction/PickableObject.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/game/interaction/PickupManager.h"
#include "waymark/physics/Collider.h"
#include "waymark/physics/PhysicsBody.h"

namespace waymark::game {

void PickableObject::Awake() {
    PickupManager* m = PickupManager::registered.Get();
    if (!m || !m->isActiveAndEnabled()) m = world().FindAny<PickupManager>();
    pickupManager_ = m;
    if (!m) noManager_.Report(*this, "pickupManager", "no active PickupManager in the scene");
    // Taken here because PickUp sets the local scale to 1 while the object is carried: one placed
    // at 0.5 is carried at 1 and gets 0.5 back in Drop.
    originalScale = transform().localScale();
    // A missing part is only reported: picking still goes ahead, since the manager switches the
    // collider and the body only where they exist.
    if (!GetComponent<Collider>()) ConfigError(*this, "collider", "the object has no collider");
    if (!GetComponent<PhysicsBody>()) ConfigError(*this, "body", "the object has no PhysicsBody");
}

void PickableObject::_PickThisObject() {
    PickupManager* manager = pickupManager_.Get();
    if (!manager) {
        // Once: a level that asks again and again gets no new news.
        noManager_.Report(*this, "pickupManager", "no PickupManager in the scene");
        return;
    }
    if (!PickTransform) {
        ConfigError(*this, "PickTransform", "is not set");
        return;
    }
    // A refused pick returns false and leaves this list silent. On success OnPickAnyObj has
    // already been raised, and another object held before has been dropped.
    if (manager->PickUp(*this, PickTransform.Get())) OnPickThisObject.Raise();
}

WAYMARK_COMPONENT(PickableObject, "PickableObject") {
    using P = PickableObject;
    type.Summary(
        "A carryable object (needs a collider and a PhysicsBody): _PickThisObject puts it in "
        "the hand at PickTransform.");
    type.Needs<PickupManager>(PartnerPlace::Scene, "pickupManager");
    type.Needs<Collider>(PartnerPlace::OwnObject, "collider");
    type.Needs<PhysicsBody>(PartnerPlace::OwnObject, "body");
    type.Field<&P::PickTransform>("PickTransform")
        .Required()
        .Doc("The hold point for this object.");
    type.Field<&P::originalScale>("originalScale")
        .Hidden()
        .Doc("The object's local scale when the level started; given back on drop.");
    type.Field<&P::OnPickThisObject>("OnPickThisObject")
        .Doc("Raised after this object is picked up.");
    type.Field<&P::OnDropThisObject>("OnDropThisObject").Doc("Raised when this object is dropped.");
    type.Operation<&P::_PickThisObject>("_PickThisObject").Doc("Picks this object up.");
}

}  // namespace waymark::game

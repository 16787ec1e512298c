#include "waymark/game/interaction/PickupManager.h"

#include "waymark/game/interaction/PickableObject.h"
#include "waymark/physics/Collider.h"
#include "waymark/physics/PhysicsBody.h"

namespace waymark::game {

namespace {

void SetCarried(PickableObject& object, bool carried) {
    if (auto* collider = object.GetComponent<Collider>()) collider->SetEnabled(!carried);
    if (auto* body = object.GetComponent<PhysicsBody>()) body->SetKinematic(carried);
}

}  // namespace

PickableObject* PickupManager::heldObject() const {
    return heldObject_.Get();
}

bool PickupManager::PickUp(PickableObject& object, SceneObject* holdPoint) {
    if (!holdPoint) return false;
    // Checked before anything changes: a refused pick leaves the hand as it was.
    if (!CheckParent(object, "PickTransform", object.transform(), &holdPoint->transform()))
        return false;
    // One hand: an object already held is dropped first rather than left stuck to its hold
    // point with its collider off, out of reach of any later Drop.
    if (isHolding_ && heldObject_.Get() && heldObject_.Get() != &object) {
        Drop();
        // The drop's lists may have moved the hold point under the object since.
        if (!CheckParent(object, "PickTransform", object.transform(), &holdPoint->transform()))
            return false;
    }
    heldObject_ = &object;
    isHolding_ = true;
    Transform& t = object.transform();
    Transform& hold = holdPoint->transform();
    t.SetPositionAndRotation(hold.position(), hold.rotation());
    t.SetParent(&hold, true);
    t.SetLocalScale(Vec3(1.f));
    SetCarried(object, true);
    OnPickAnyObj.Raise();
    return true;
}

void PickupManager::Drop() {
    if (!isHolding_) return;
    PickableObject* object = heldObject_.Get();
    if (object) {
        object->transform().SetLocalScale(object->originalScale);
        object->transform().SetParent(nullptr, true);
        SetCarried(*object, false);
    }
    isHolding_ = false;
    if (object) object->DropObj();
    OnDropAnyObj.Raise();
    heldObject_.Reset();
}

void PickupManager::RemoveObject() {
    if (!isHolding_) return;
    if (PickableObject* object = heldObject_.Get()) world().Destroy(object->object());
    heldObject_.Reset();
    isHolding_ = false;
    OnDropAnyObj.Raise();
}

WAYMARK_COMPONENT(PickupManager, "PickupManager") {
    type.AwakesFirst();
    using M = PickupManager;
    type.Summary("Carries one PickableObject at a time: picks up, drops, removes.");
    type.Field<&M::OnPickAnyObj>("OnPickAnyObj").Doc("Raised after any object is picked up.");
    type.Field<&M::OnDropAnyObj>("OnDropAnyObj")
        .Doc("Raised after the held object is dropped or removed.");
    type.Operation<&M::Drop>("Drop").Doc("Drops the held object where it is held.");
    type.Operation<&M::RemoveObject>("RemoveObject").Doc("Destroys the held object.");
}

}  // namespace waymark::game

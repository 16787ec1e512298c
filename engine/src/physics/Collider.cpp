/*
 * Ties a collider's life to the physics world: enabling adds it, disabling or destroying removes
 * it, and a change marks it dirty. The calls after enabling go through physics_ and do nothing
 * while it is null, so setters can be called on a collider that has no world yet. The reflected
 * contact types and the ray hit's object lookup are here too.
 */
#include "waymark/physics/Collider.h"

#include "BulletUtil.h"
#include "waymark/physics/CollisionInfo.h"
#include "waymark/physics/PhysicsWorld.h"
#include "waymark/physics/RayHit.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

WAYMARK_ABSTRACT_COMPONENT(Collider, "Collider") {
    type.Summary("What every collider shares.");
    type.Field<&Collider::isTrigger>("isTrigger")
        .Doc("Reports what enters and leaves it instead of stopping it.");
}

WAYMARK_STRUCT(ContactPoint, "ContactPoint") {
    type.Field<&ContactPoint::point>("point").Doc("Where the two colliders touch, in world space.");
    type.Field<&ContactPoint::normal>("normal").Doc(
        "The surface normal at the contact, pointing away from the other collider.");
    type.Field<&ContactPoint::separation>("separation")
        .Doc("The distance between the surfaces; negative while they overlap.");
}

WAYMARK_STRUCT(CollisionInfo, "CollisionInfo") {
    type.Field<&CollisionInfo::object>("object").Doc("The other body's object.");
    type.Field<&CollisionInfo::collider>("collider").Doc("The other body's collider.");
    type.Field<&CollisionInfo::thisCollider>("thisCollider")
        .Doc("This object's collider that was hit.");
    type.Field<&CollisionInfo::relativeVelocity>("relativeVelocity")
        .Doc("The velocity of the two bodies relative to each other.");
    type.Field<&CollisionInfo::contacts>("contacts").Doc("The contact points of the collision.");
}

Collider::~Collider() {
    // The derived class's part is already destroyed here, so a virtual call on this collider would
    // no longer reach its CreateShape. The false tells RemoveCollider apart from the call in
    // OnDisable, where the object is still whole.
    if (physics_) physics_->RemoveCollider(*this, false);
}

void Collider::OnEnable() {
    PhysicsWorld::Of(world()).AddCollider(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->RemoveCollider(*this, true);
}

void Collider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    MarkShapeChanged();
}

void Collider::MarkShapeChanged() {
    if (physics_) physics_->MarkDirty(*this);
}

SceneObject* RayHit::object() const {
    // The collider handle can come back null, and the hit then has no object either, so callers
    // must test the result.
    Collider* c = collider.Get();
    return c ? &c->object() : nullptr;
}

}  // namespace waymark

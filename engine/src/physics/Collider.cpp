#include "waymark/physics/Collider.h"

#include "BulletUtil.h"
#include "waymark/physics/CollisionInfo.h"
#include "waymark/physics/PhysicsWorld.h"
#include "waymark/physics/RayHit.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

WAYMARK_ABSTRACT_COMPONENT(Collider, "Collider") {
    type.Field<&Collider::isTrigger>("isTrigger");
}

WAYMARK_STRUCT(ContactPoint, "ContactPoint") {
    type.Field<&ContactPoint::point>("point");
    type.Field<&ContactPoint::normal>("normal");
    type.Field<&ContactPoint::separation>("separation");
}

WAYMARK_STRUCT(CollisionInfo, "CollisionInfo") {
    type.Field<&CollisionInfo::object>("object");
    type.Field<&CollisionInfo::collider>("collider");
    type.Field<&CollisionInfo::thisCollider>("thisCollider");
    type.Field<&CollisionInfo::relativeVelocity>("relativeVelocity");
    type.Field<&CollisionInfo::contacts>("contacts");
}

Collider::~Collider() {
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
    Collider* c = collider.Get();
    return c ? &c->object() : nullptr;
}

}  // namespace waymark

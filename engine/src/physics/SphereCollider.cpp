/*
 * Registers a sphere collider and builds its Bullet shape from a checked radius and centre. The
 * setters store the value and mark the shape as changed.
 */
#include "waymark/physics/SphereCollider.h"

#include "BulletUtil.h"
#include "ShapeChecks.h"

namespace waymark {

WAYMARK_COMPONENT(SphereCollider, "SphereCollider") {
    type.Summary("A sphere-shaped collider.");
    type.Base<Collider>();
    type.Field<&SphereCollider::center>("center").Doc(
        "The sphere's centre in the object's local frame.");
    type.Field<&SphereCollider::radius>("radius").Min(0).Doc(
        "The radius, multiplied by the largest part of the object's world scale.");
}

void SphereCollider::SetCenter(Vec3 c) {
    center = c;
    MarkShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius = r;
    MarkShapeChanged();
}

btCollisionShape* SphereCollider::CreateShape(Vec3 scale, Vec3& offset) const {
    const float r = physics::CheckedLength(*this, "radius", radius, 0.5f);
    offset = physics::CheckedCenter(*this, center) * scale;
    // A btSphereShape cannot be stretched per axis, so the largest absolute scale wins: radius 0.5
    // at scale (1, -3, 2) gives 1.5.
    return new btSphereShape(r * physics::MaxAbs(scale));
}

}  // namespace waymark

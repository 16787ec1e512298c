/*
 * Builds a Bullet capsule along the y axis from a radius, a full height and the object's scale.
 * The setters store a value and mark the shape changed; CreateShape then works from the stored
 * fields.
 */
#include "waymark/physics/CapsuleCollider.h"

#include <cmath>

#include "BulletUtil.h"
#include "ShapeChecks.h"

namespace waymark {

WAYMARK_COMPONENT(CapsuleCollider, "CapsuleCollider") {
    type.Summary("A capsule-shaped collider standing on its object's y axis.");
    type.Base<Collider>();
    type.Field<&CapsuleCollider::center>("center").Doc(
        "The capsule's centre in the object's local frame.");
    type.Field<&CapsuleCollider::radius>("radius").Min(0).Doc(
        "The radius of the rounded ends and the body.");
    type.Field<&CapsuleCollider::height>("height").Min(0).Doc(
        "The full height, both rounded ends included.");
}

void CapsuleCollider::SetCenter(Vec3 c) {
    center = c;
    MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius = r;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height = h;
    MarkShapeChanged();
}

btCollisionShape* CapsuleCollider::CreateShape(Vec3 scale, Vec3& offset) const {
    // A capsule's cross-section stays round, so the larger of the x and z scales wins: radius 0.5
    // at a scale of (2, 1, -3) becomes 1.5.
    const float r = physics::CheckedLength(*this, "radius", radius, 0.5f) *
                    std::max(std::fabs(scale.x), std::fabs(scale.z));
    const float h = physics::CheckedLength(*this, "height", height, 2.f) * std::fabs(scale.y);
    // The centre keeps the sign of the scale, unlike the radius and height, so that a mirrored
    // object mirrors the offset too.
    offset = physics::CheckedCenter(*this, center) * scale;
    // Bullet's capsule height is the straight part between the two rounded ends.
    return new btCapsuleShape(r, std::max(0.f, h - 2.f * r));
}

}  // namespace waymark

/*
 * Turns a box collider's size and centre into a Bullet box shape. The setters store the new value
 * first and then mark the shape changed.
 */
#include "waymark/physics/BoxCollider.h"

#include "BulletUtil.h"
#include "ShapeChecks.h"

namespace waymark {

WAYMARK_COMPONENT(BoxCollider, "BoxCollider") {
    type.Summary("A box-shaped collider that turns and scales with its object.");
    type.Base<Collider>();
    type.Field<&BoxCollider::center>("center").Doc(
        "The box's centre, from the object's origin in its local frame.");
    type.Field<&BoxCollider::size>("size").Min(0).Doc(
        "The box's extent along the object's x, y and z.");
}

void BoxCollider::SetCenter(Vec3 c) {
    center = c;
    MarkShapeChanged();
}

void BoxCollider::SetSize(Vec3 s) {
    size = s;
    MarkShapeChanged();
}

btCollisionShape* BoxCollider::CreateShape(Vec3 scale, Vec3& offset) const {
    const Vec3 s = physics::CheckedSize(*this, "size", size, Vec3(1.f));
    offset = physics::CheckedCenter(*this, center) * scale;
    // Bullet takes half extents, and glm::abs keeps them positive on a mirrored object: a size of
    // 2 at a scale of -3 gives 6 * 0.5 = 3.
    return new btBoxShape(physics::ToBt(glm::abs(s * scale) * 0.5f));
}

}  // namespace waymark

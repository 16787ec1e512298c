#include "waymark/physics/BoxCollider.h"

#include "BulletUtil.h"
#include "ShapeChecks.h"

namespace waymark {

WAYMARK_COMPONENT(BoxCollider, "BoxCollider") {
    type.Base<Collider>();
    type.Field<&BoxCollider::center>("center");
    type.Field<&BoxCollider::size>("size");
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
    return new btBoxShape(physics::ToBt(glm::abs(s * scale) * 0.5f));
}

}  // namespace waymark

/*
 * Registers a flat rectangular collider and builds its Bullet shape from two triangles in the
 * object's local xz plane. Changing the size marks the shape as changed; CreateShape then reads
 * the stored size when it runs.
 */
#include "waymark/physics/PlaneCollider.h"

#include <memory>

#include "BulletUtil.h"
#include "MeshShape.h"
#include "ShapeChecks.h"

namespace waymark {

WAYMARK_COMPONENT(PlaneCollider, "PlaneCollider") {
    type.Summary("A static flat rectangle through the object's origin, facing its up axis.");
    type.Base<Collider>();
    type.Field<&PlaneCollider::size>("size").Min(0).Doc(
        "The rectangle's extent along the object's x and z.");
}

void PlaneCollider::SetSize(Vec2 s) {
    size = s;
    MarkShapeChanged();
}

btCollisionShape* PlaneCollider::CreateShape(Vec3 scale, Vec3& offset) const {
    offset = Vec3(0.f);
    const Vec3 s = physics::CheckedSize(*this, "size", Vec3(size.x, 0.f, size.y), Vec3(10.f));
    const float hx = s.x * 0.5f * scale.x, hz = s.z * 0.5f * scale.z;
    if (!(hx != 0.f && hz != 0.f)) {
        physics::ShapeError(*this, "size", "must not be zero");
        return nullptr;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    const btVector3 a(-hx, 0, -hz), b(hx, 0, -hz), c(hx, 0, hz), d(-hx, 0, hz);
    // Both triangles wind so that their normals point along +y: with hx = hz = 5, (c - a) x (b -
    // a) is (0, 100, 0).
    mesh->addTriangle(a, c, b);
    mesh->addTriangle(a, d, c);
    return new physics::MeshShape(std::move(mesh));
}

}  // namespace waymark

/*
 * Turns vertex and index lists into a static Bullet triangle mesh. SetMesh replaces both lists
 * together and raises a version number that Key reports, and CreateShape checks the indices before
 * it builds anything. A bad list is reported and gives a null shape.
 */
#include "waymark/physics/MeshCollider.h"

#include <memory>

#include "BulletUtil.h"
#include "MeshShape.h"
#include "ShapeChecks.h"

namespace waymark {

WAYMARK_COMPONENT(MeshCollider, "MeshCollider") {
    type.Summary("Static level geometry of any shape, made of triangles.");
    type.Base<Collider>();
    type.Field<&MeshCollider::vertices>("vertices")
        .Doc("Corner positions in the object's local frame.");
    type.Field<&MeshCollider::triangles>("triangles")
        .Doc("Three indices into vertices for each triangle.");
}

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int32_t> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    // Lets Key tell two meshes apart when their vertex and index counts are equal, as when only
    // positions moved.
    ++version_;
    MarkShapeChanged();
}

Collider::ShapeKey MeshCollider::Key() const {
    return {static_cast<float>(version_), static_cast<float>(vertices.size()),
            static_cast<float>(triangles.size())};
}

btCollisionShape* MeshCollider::CreateShape(Vec3 scale, Vec3& offset) const {
    // No offset is needed, since the vertices are already placed in the object's local frame and
    // scaled one by one below.
    offset = Vec3(0.f);
    // Empty needs its own test because 0 % 3 is 0. The multiple of three also keeps i + 1 and i +
    // 2 in range in the building loop.
    if (triangles.empty() || triangles.size() % 3 != 0) {
        physics::ShapeError(*this, "triangles",
                            "must list three vertex indices per triangle (got " +
                                std::to_string(triangles.size()) + " indices)");
        return nullptr;
    }
    for (size_t i = 0; i < triangles.size(); ++i) {
        // With 4 vertices the valid entries are 0 to 3. The negative test comes first, before the
        // cast to an unsigned type.
        if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size()) {
            physics::ShapeError(*this, "triangles",
                                "entry " + std::to_string(i) + " is " +
                                    std::to_string(triangles[i]) + ", not a vertex index below " +
                                    std::to_string(vertices.size()));
            return nullptr;
        }
    }
    // Bullet's mesh shape refers to the triangles without owning them, so ownership moves into
    // MeshShape and they live as long as the shape does.
    auto mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i < triangles.size(); i += 3) {
        mesh->addTriangle(physics::ToBt(vertices[triangles[i]] * scale),
                          physics::ToBt(vertices[triangles[i + 1]] * scale),
                          physics::ToBt(vertices[triangles[i + 2]] * scale));
    }
    return new physics::MeshShape(std::move(mesh));
}

}  // namespace waymark

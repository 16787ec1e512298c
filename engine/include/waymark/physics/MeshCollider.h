#pragma once
// Static level geometry from a triangle list: `vertices` in the object's local frame and
// `triangles` as three vertex indices each. Static only: on an object with a PhysicsBody the
// mesh is left out of the body.

#include <cstdint>
#include <vector>

#include "waymark/physics/Collider.h"

namespace waymark {

class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    std::vector<int32_t> triangles;

    /// Replaces the mesh; takes effect at the next physics sync.
    void SetMesh(std::vector<Vec3> newVertices, std::vector<int32_t> newTriangles);

protected:
    btCollisionShape* CreateShape(Vec3 scale, Vec3& offset) const override;
    ShapeKey Key() const override;
    bool convex() const override { return false; }

private:
    uint32_t version_ = 0;
};

}  // namespace waymark

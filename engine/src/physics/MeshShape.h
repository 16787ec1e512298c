#pragma once
// A static triangle-mesh shape that owns its triangles.

#include <memory>

#include "BulletUtil.h"

namespace waymark::physics {

class MeshShape : public btBvhTriangleMeshShape {
public:
    explicit MeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

private:
    std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace waymark::physics

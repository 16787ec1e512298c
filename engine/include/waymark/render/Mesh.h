#pragma once
// Triangle meshes on the CPU: the built-in shapes renderers use (box, sphere, capsule, plane) and
// simple meshes given in level data. A drawing backend uploads them once, keyed by `id`.
//
// Winding: for every triangle (v1 - v0) x (v2 - v0) points out of the surface, which in the
// engine's left-handed axes means clockwise when seen from the front. Back faces are culled.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/type_precision.hpp>

#include "waymark/core/Math.h"
#include "waymark/core/Result.h"

namespace waymark {

/// An axis-aligned box; empty until a point is added.
struct Bounds {
    Vec3 min{0.f};
    Vec3 max{0.f};
    bool valid = false;

    void Encapsulate(Vec3 p);
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    /// The box around this one after `m` (a placement matrix) moves it.
    Bounds Transformed(const Mat4& m) const;
};

/// The six planes of a view volume, pointing inward: a point p is inside when
/// dot(plane.xyz, p) + plane.w >= 0 for all of them.
struct Frustum {
    Vec4 planes[6];

    /// The volume a clip matrix (projection * view) keeps, for any depth range of -1 to 1.
    static Frustum FromMatrix(const Mat4& clip);
    /// False only when the box lies wholly outside one plane.
    bool Intersects(const Bounds& b) const;
};

/// The shapes a renderer can draw. Sizes before the object's scale: a box is 1 unit on each
/// side, a sphere 1 unit across, a capsule 2 units tall and 1 across (along Y), a plane 1 by 1
/// unit on the XZ plane facing up; all centred on the object.
enum class MeshKind : uint8_t { Box, Sphere, Capsule, Plane, Triangles };

struct Mesh {
    Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
    /// Skinning: per vertex, four joint slots of the renderer's `jointMatrices` and their
    /// weights (summing to 1); both empty when the mesh is not skinned.
    std::vector<glm::u16vec4> joints;
    std::vector<Vec4> weights;
    Bounds bounds;
    /// Unique for the life of the process; never reused, so uploads can be keyed by it.
    uint64_t id;
    /// Increases when the data changes.
    uint32_t version = 0;

    bool skinned() const { return !joints.empty() && joints.size() == weights.size(); }
    void Clear();
    void RecalculateBounds();
};

/// The shared mesh of a built-in shape (nullptr for MeshKind::Triangles).
const Mesh* BuiltinMesh(MeshKind kind);

/// Builds a flat-shaded mesh from level data: positions, three indices per triangle, and
/// optionally one texture coordinate per position. Fails, leaving `out` empty, for bad data.
Result BuildTriangleMesh(const std::vector<Vec3>& vertices, const std::vector<int32_t>& triangles,
                         const std::vector<Vec2>& uvs, Mesh& out);

}  // namespace waymark

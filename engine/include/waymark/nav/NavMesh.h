#pragma once
// A navigation mesh: the walkable surface of a level, built with Recast from a triangle soup of
// the level's static geometry for one agent size, and queried with Detour.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "waymark/core/LoadProgress.h"
#include "waymark/core/Math.h"
#include "waymark/core/ProjectSettings.h"
#include "waymark/core/Result.h"

class dtNavMesh;

namespace waymark {

/// Level geometry to walk on and around: world-space positions and three indices per triangle,
/// each wound so that (v1 - v0) x (v2 - v0) points out of the surface.
struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<int32_t> triangles;

    void AddTriangle(Vec3 a, Vec3 b, Vec3 c);
    /// A hash of the contents, so that a cached mesh is only reused for the same geometry.
    uint64_t Hash() const;
};

/// One edge of a walkable polygon; `border` when no polygon lies beyond it (the mesh ends there).
struct NavMeshEdge {
    Vec3 from{0.f};
    Vec3 to{0.f};
    bool border = false;
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Builds the mesh; fails with the reason when the geometry gives no walkable surface or
    /// cannot be built.
    static ResultOf<std::shared_ptr<NavMesh>> Build(const NavGeometry& geometry,
                                                    const NavigationSettings& settings,
                                                    LoadProgress::Span progress = {});

    dtNavMesh& detour() const { return *mesh_; }
    int polygonCount() const { return polygons_; }
    /// The walkable polygons as world-space triangles (for debug drawing and tests).
    const std::vector<Vec3>& debugTriangles() const { return debugTriangles_; }
    /// The polygons' edges, each once (for debug drawing).
    const std::vector<NavMeshEdge>& debugEdges() const { return debugEdges_; }
    /// Seconds the build took.
    double buildSeconds() const { return buildSeconds_; }

private:
    NavMesh() = default;
    dtNavMesh* mesh_ = nullptr;
    int polygons_ = 0;
    std::vector<Vec3> debugTriangles_;
    std::vector<NavMeshEdge> debugEdges_;
    double buildSeconds_ = 0.0;
};

}  // namespace waymark

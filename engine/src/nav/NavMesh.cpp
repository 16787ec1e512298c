#include "waymark/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "waymark/core/Log.h"

namespace waymark {

namespace {

// Detour's polygons carry user flags and areas; the default query filter excludes a polygon
// whose flags are 0, so every walkable polygon gets this one.
constexpr unsigned short kWalkFlag = 1;
// Recast grids above this many cells take too long to build: the cell size grows instead.
constexpr double kMaxCells = 16.0 * 1024 * 1024;

template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using Compact =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using Detail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Recast keeps a triangle only when it is strictly flatter than the slope: at 0 degrees not even
// a level floor would count. A level floor is walkable at every slope, so the slope given to
// Recast is never below this many degrees.
constexpr float kLevelSlope = 0.1f;

// The walkable triangles of the level in buckets of a coarse grid over x and z, to find the true
// height of the floor under a point of the mesh.
class FloorFinder {
public:
    FloorFinder(const NavGeometry& g, const unsigned char* areas, const float* bmin,
                const float* bmax)
        : g_(g), x0_(bmin[0]), z0_(bmin[2]) {
        const float w = bmax[0] - bmin[0], d = bmax[2] - bmin[2];
        cell_ = std::max({4.f, w / 256.f, d / 256.f});
        nx_ = static_cast<int>(w / cell_) + 1;
        nz_ = static_cast<int>(d / cell_) + 1;
        cells_.resize(static_cast<size_t>(nx_) * nz_);
        for (size_t t = 0; t * 3 + 2 < g.triangles.size(); ++t) {
            if (areas[t] != RC_WALKABLE_AREA) continue;
            const Vec3 &a = At(t, 0), &b = At(t, 1), &c = At(t, 2);
            const int ix0 = Cx(std::min({a.x, b.x, c.x})), ix1 = Cx(std::max({a.x, b.x, c.x}));
            const int iz0 = Cz(std::min({a.z, b.z, c.z})), iz1 = Cz(std::max({a.z, b.z, c.z}));
            for (int iz = iz0; iz <= iz1; ++iz)
                for (int ix = ix0; ix <= ix1; ++ix)
                    cells_[static_cast<size_t>(iz) * nx_ + ix].push_back(static_cast<int>(t));
        }
    }

    // The highest floor under (x, z) whose height lies in [low, high]; `y` is kept when none.
    float Height(float x, float z, float y, float low, float high) const {
        float best = y;
        bool found = false;
        for (int t : cells_[static_cast<size_t>(Cz(z)) * nx_ + Cx(x)]) {
            const Vec3 &a = At(t, 0), &b = At(t, 1), &c = At(t, 2);
            // Barycentric weights over x and z; a little slack so points on an edge count.
            const float det = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
            if (std::abs(det) < 1e-12f) continue;
            const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / det;
            const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / det;
            constexpr float kSlack = -1e-4f;
            if (u < kSlack || v < kSlack || 1.f - u - v < kSlack) continue;
            const float h = u * a.y + v * b.y + (1.f - u - v) * c.y;
            if (h < low || h > high || (found && h <= best)) continue;
            best = h;
            found = true;
        }
        return best;
    }

private:
    const Vec3& At(size_t t, int k) const {
        return g_.vertices[static_cast<size_t>(g_.triangles[t * 3 + static_cast<size_t>(k)])];
    }
    int Cx(float x) const { return std::clamp(static_cast<int>((x - x0_) / cell_), 0, nx_ - 1); }
    int Cz(float z) const { return std::clamp(static_cast<int>((z - z0_) / cell_), 0, nz_ - 1); }

    const NavGeometry& g_;
    float x0_, z0_, cell_ = 4.f;
    int nx_ = 1, nz_ = 1;
    std::vector<std::vector<int>> cells_;
};

// Recast rounds the top of what it rasterises up to its grid of cell heights, so the mesh floats
// up to one cell above the floor, and agents with it: each vertex is put back on the floor.
void PutOnFloor(const FloorFinder& floors, float* v, float cellHeight) {
    v[1] = floors.Height(v[0], v[2], v[1], v[1] - 2.f * cellHeight - 1e-4f, v[1] + 1e-4f);
}

}  // namespace

void NavGeometry::AddTriangle(Vec3 a, Vec3 b, Vec3 c) {
    const auto base = static_cast<int32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    triangles.push_back(base);
    triangles.push_back(base + 1);
    triangles.push_back(base + 2);
}

uint64_t NavGeometry::Hash() const {
    // FNV-1a over the raw numbers: equal geometry gives equal bytes.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    mix(vertices.data(), vertices.size() * sizeof(Vec3));
    mix(triangles.data(), triangles.size() * sizeof(int32_t));
    return h;
}

NavMesh::~NavMesh() {
    dtFreeNavMesh(mesh_);
}

ResultOf<std::shared_ptr<NavMesh>> NavMesh::Build(const NavGeometry& geometry,
                                                  const NavigationSettings& settings,
                                                  LoadProgress::Span progress) {
    const auto started = std::chrono::steady_clock::now();
    auto fail = [](std::string message) -> ResultOf<std::shared_ptr<NavMesh>> {
        return Result::Fail(std::move(message));
    };
    const int nverts = static_cast<int>(geometry.vertices.size());
    const int ntris = static_cast<int>(geometry.triangles.size() / 3);
    if (ntris == 0) return fail("the scene has no static colliders to walk on");
    const float* verts = &geometry.vertices[0].x;
    const int* tris = geometry.triangles.data();

    // Recast turns coordinates into cell indices unchecked: one beyond what a float spans (a
    // collider placed at 3e38) would index outside its grid.
    for (const Vec3& v : geometry.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return fail("a static collider lies beyond the range of coordinates");
    rcConfig cfg{};
    cfg.cs = std::max(settings.agentRadius / 3.f, 0.05f);
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    for (int axis = 0; axis < 3; ++axis)
        if (!std::isfinite(cfg.bmax[axis] - cfg.bmin[axis] + settings.agentHeight))
            return fail("the static colliders span more than the range of coordinates");
    const double area = double(cfg.bmax[0] - cfg.bmin[0]) * double(cfg.bmax[2] - cfg.bmin[2]);
    if (area / (double(cfg.cs) * cfg.cs) > kMaxCells)
        cfg.cs = static_cast<float>(std::sqrt(area / kMaxCells));
    cfg.ch = cfg.cs * 0.5f;
    cfg.walkableSlopeAngle = settings.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;
    // Room above the highest surface, so an agent standing on it has head room in the grid.
    cfg.bmax[1] += settings.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // A grid with no cell along an axis (colliders far apart along the other) has nowhere for
    // the rasteriser to write.
    if (cfg.width < 1 || cfg.height < 1)
        return fail("the static colliders are too far apart for a navigation grid");

    rcContext ctx(false);
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return fail("could not allocate the height field");
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, std::max(cfg.walkableSlopeAngle, kLevelSlope), verts, nverts,
                            tris, ntris, areas.data());
    // In slices, to say how far a large level got; the result is the same as in one call.
    constexpr int kSlice = 1 << 15;
    for (int first = 0; first < ntris; first += kSlice) {
        const int count = std::min(kSlice, ntris - first);
        if (!rcRasterizeTriangles(&ctx, verts, nverts, tris + 3 * first, areas.data() + first,
                                  count, *solid, cfg.walkableClimb))
            return fail("could not rasterise the level geometry");
        progress.Report(0.4f * static_cast<float>(first + count) / static_cast<float>(ntris));
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    progress.Report(0.5f);

    Compact chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("could not build the compact height field");
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("could not build walkable regions");
    progress.Report(0.75f);
    Contours cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("could not trace region contours");
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return fail("could not build polygons");
    progress.Report(0.85f);
    Detail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        return fail("could not build the detail mesh");
    if (pmesh->npolys == 0) return fail("no walkable surface for the agent size");
    for (int i = 0; i < pmesh->npolys; ++i)
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = kWalkFlag;

    const FloorFinder floors(geometry, areas.data(), cfg.bmin, cfg.bmax);
    for (int i = 0; i < dmesh->nverts; ++i)
        PutOnFloor(floors, &dmesh->verts[i * 3], cfg.ch);

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return fail("the polygons do not fit a navigation mesh (too many vertices?)");

    std::shared_ptr<NavMesh> out(new NavMesh());
    out->mesh_ = dtAllocNavMesh();
    if (!out->mesh_ || dtStatusFailed(out->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("could not create the navigation mesh");
    }
    out->polygons_ = pmesh->npolys;
    // The polygons' own vertices come from Recast's whole cells; the detail vertices were put on
    // the floor above.
    for (int t = 0; t < out->mesh_->getMaxTiles(); ++t) {
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(out->mesh_)->getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->vertCount; ++i)
            PutOnFloor(floors, &tile->verts[i * 3], cfg.ch);
    }
    // Walkable polygons as triangles, from the detail mesh (which follows the floor's height).
    for (int i = 0; i < dmesh->nmeshes; ++i) {
        const unsigned int* m = &dmesh->meshes[i * 4];
        const float* dv = &dmesh->verts[m[0] * 3];
        const unsigned char* dt = &dmesh->tris[m[2] * 4];
        for (unsigned int t = 0; t < m[3]; ++t)
            for (int k = 0; k < 3; ++k) {
                const float* v = &dv[dt[t * 4 + k] * 3];
                out->debugTriangles_.push_back(Vec3(v[0], v[1], v[2]));
            }
    }
    // Polygon edges from the finished tile, whose vertices are in world units: an inner edge
    // is kept from the polygon with the lower index only, so that each is drawn once.
    const dtNavMesh& built = *out->mesh_;
    for (int t = 0; t < built.getMaxTiles(); ++t) {
        const dtMeshTile* tile = built.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            for (int j = 0; j < poly.vertCount; ++j) {
                const unsigned short nei = poly.neis[j];
                const bool border = nei == 0;
                if (!border && !(nei & DT_EXT_LINK) && nei - 1 < p) continue;
                const float* a = &tile->verts[poly.verts[j] * 3];
                const float* b = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
                out->debugEdges_.push_back(
                    {Vec3(a[0], a[1], a[2]), Vec3(b[0], b[1], b[2]), border});
            }
        }
    }
    out->buildSeconds_ =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return out;
}

}  // namespace waymark

/*
 * Holds the geometry helpers for culling, the built-in shapes and the conversion of user triangles
 * into a mesh. Build runs a generator, then turns its triangles to agree with the normals, then
 * works out the bounds; that order matters because each step reads what the one before wrote.
 * BuiltinMesh hands out the finished shapes from a shared table. BuildTriangleMesh fills a
 * caller's mesh instead and keeps the winding it was given.
 */
#include "waymark/render/Mesh.h"

#include <atomic>
#include <cmath>
#include <memory>

#include "waymark/core/Log.h"

namespace waymark {

void Bounds::Encapsulate(Vec3 p) {
    // The first point sets both corners; growing from a default box could wrongly take in the
    // origin.
    if (!valid) {
        min = max = p;
        valid = true;
        return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
}

Bounds Bounds::Transformed(const Mat4& m) const {
    if (!valid) return *this;
    // Moves the centre, then sums the absolute matrix entries times the half sizes to get the new
    // half sizes. A box of half size 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.41
    // along x and z. The result encloses the turned box but can be larger than needed. The w part
    // is dropped, so the matrix must not be a perspective one.
    const Vec3 c = Vec3(m * Vec4(center(), 1.f));
    const Vec3 e = extents();
    Vec3 r(0.f);
    for (int axis = 0; axis < 3; ++axis)
        for (int k = 0; k < 3; ++k)
            r[axis] += std::abs(m[k][axis]) * e[k];
    Bounds out;
    out.min = c - r;
    out.max = c + r;
    out.valid = true;
    return out;
}

Frustum Frustum::FromMatrix(const Mat4& m) {
    // GLM stores columns first, so these gather the rows. A point is inside when -w <= x <= w, and
    // likewise for y and z, which gives r3 + r0 and r3 - r0 for the first pair. Depth must use the
    // -1 to 1 range. The planes are not normalised, which is fine for sign tests but not for
    // distances.
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    return Frustum{{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2}};
}

bool Frustum::Intersects(const Bounds& b) const {
    const Vec3 c = b.center(), e = b.extents();
    for (const Vec4& p : planes) {
        const Vec3 n(p);
        // Tests the box corner farthest along the plane's normal; if even that is behind, the
        // whole box is outside. A box near a frustum corner may pass without being visible, but
        // one that is visible is not dropped.
        if (glm::dot(n, c) + p.w + glm::dot(glm::abs(n), e) < 0.f) return false;
    }
    return true;
}

namespace {
// Atomic, so meshes built on different threads still get different ids. Counting starts at 1.
std::atomic<uint64_t> gNextMeshId{1};
}

Mesh::Mesh() : id(gNextMeshId++) {}

void Mesh::Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    indices.clear();
    joints.clear();
    weights.clear();
    bounds = Bounds{};
    // The id stays and the version rises, so a holder of the old contents can tell that they
    // changed.
    ++version;
}

void Mesh::RecalculateBounds() {
    // Starting afresh lets the box shrink when points were removed or moved inward.
    bounds = Bounds{};
    for (Vec3 p : positions)
        bounds.Encapsulate(p);
}

namespace {

// Turns every triangle whose winding disagrees with its vertex normals, so that the generators
// below need not get each face's order right by hand.
void OrientTriangles(Mesh& m) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        uint32_t& a = m.indices[t];
        uint32_t& b = m.indices[t + 1];
        uint32_t& c = m.indices[t + 2];
        // Reads the normals of all three corners, so they must be filled in before this runs.
        // Swapping two corners reverses the winding.
        Vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (glm::dot(n, m.normals[a] + m.normals[b] + m.normals[c]) < 0.f) std::swap(b, c);
    }
}

// The corners must follow the outline in order, as the quad is split along the line from a to c.
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

void MakeBox(Mesh& m) {
    // Each face has its own four vertices, 24 in all, because corners shared between faces could
    // not hold three different normals.
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : normals) {
        // Two axes spanning the face.
        Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        Vec3 v = glm::cross(n, u);
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (Vec2 k : corners) {
            // For the +x face u is +y and v is +z, so corner (-1, -1) lands at (0.5, -0.5, -0.5).
            m.positions.push_back(0.5f * (n + k.x * u + k.y * v));
            m.normals.push_back(n);
            m.uvs.push_back(Vec2(k.x * 0.5f + 0.5f, k.y * 0.5f + 0.5f));
        }
        AddQuad(m, base, base + 1, base + 2, base + 3);
    }
}

void MakePlane(Mesh& m) {
    const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (Vec2 k : corners) {
        m.positions.push_back(Vec3(k.x, 0.f, k.y));
        m.normals.push_back(math::kUp);
        m.uvs.push_back(k + Vec2(0.5f));
    }
    AddQuad(m, 0, 1, 2, 3);
}

// A sphere of radius 0.5 whose upper and lower halves are pulled apart by `stretch`: a sphere
// for 0, a capsule with a cylinder of height 2 * stretch otherwise.
void MakeRounded(Mesh& m, float stretch) {
    constexpr int kSegments = 32;
    constexpr int kHalfRings = 8;  // rings from a pole to the equator
    const float r = 0.5f;
    // Latitude rows from the top pole to the bottom one; the equator appears twice when the
    // halves are apart, once on each.
    struct Row {
        float latitude;
        float offset;
    };
    std::vector<Row> rows;
    for (int i = 0; i <= kHalfRings; ++i)
        rows.push_back({90.f - 90.f * i / kHalfRings, stretch});
    // A sphere starts at 1 to skip the second equator, giving 17 rows; a capsule keeps it, giving
    // 18, and the quads between its two equators form the cylinder.
    for (int i = stretch > 0.f ? 0 : 1; i <= kHalfRings; ++i)
        rows.push_back({-90.f * i / kHalfRings, -stretch});
    // Full height, used to run the v coordinate from 0 at the bottom to 1 at the top; a stretch of
    // 0.5 makes it 2.
    const float height = 2.f * (r + stretch);
    for (const Row& row : rows) {
        const float lat = row.latitude * math::kDegToRad;
        // One vertex more than there are segments: the first and last share a place but have u = 0
        // and u = 1, so the texture does not run backwards across the seam.
        for (int s = 0; s <= kSegments; ++s) {
            const float lon = 2.f * math::kPi * s / kSegments;
            Vec3 n(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
            Vec3 p = n * r + Vec3(0.f, row.offset, 0.f);
            m.positions.push_back(p);
            m.normals.push_back(n);
            m.uvs.push_back(Vec2(static_cast<float>(s) / kSegments, p.y / height + 0.5f));
        }
    }
    const uint32_t stride = kSegments + 1;
    for (uint32_t row = 0; row + 1 < rows.size(); ++row)
        for (uint32_t s = 0; s < kSegments; ++s) {
            // Corners a and b lie on the upper row, with d and c below them.
            const uint32_t a = row * stride + s, b = a + 1, c = a + stride + 1, d = a + stride;
            // Skip the zero-area halves of the quads that touch a pole.
            if (row != 0) m.indices.insert(m.indices.end(), {a, b, c});
            if (row + 2 != rows.size()) m.indices.insert(m.indices.end(), {a, c, d});
        }
}

std::unique_ptr<Mesh> Build(MeshKind kind) {
    auto m = std::make_unique<Mesh>();
    switch (kind) {
        case MeshKind::Box:
            MakeBox(*m);
            break;
        case MeshKind::Sphere:
            MakeRounded(*m, 0.f);
            break;
        case MeshKind::Capsule:
            MakeRounded(*m, 0.5f);
            break;
        case MeshKind::Plane:
            MakePlane(*m);
            break;
        case MeshKind::Triangles:
            break;
    }
    OrientTriangles(*m);
    m->RecalculateBounds();
    return m;
}

}  // namespace

const Mesh* BuiltinMesh(MeshKind kind) {
    // Built together on the first call and kept until the program ends, so callers must not delete
    // them. The order must match MeshKind, whose value is the index; kinds past the table give
    // null.
    static const std::unique_ptr<Mesh> meshes[] = {Build(MeshKind::Box), Build(MeshKind::Sphere),
                                                   Build(MeshKind::Capsule),
                                                   Build(MeshKind::Plane)};
    const auto i = static_cast<size_t>(kind);
    return i < std::size(meshes) ? meshes[i].get() : nullptr;
}

Result BuildTriangleMesh(const std::vector<Vec3>& vertices, const std::vector<int32_t>& triangles,
                         const std::vector<Vec2>& uvs, Mesh& out) {
    auto fail = [&](std::string message) {
        out.Clear();
        return Result::Fail(std::move(message));
    };
    // Emptied before the checks, so a failure never leaves old geometry behind. All input is
    // checked before the first vertex is written.
    out.Clear();
    if (triangles.empty()) return fail("triangles: no triangles given");
    if (triangles.size() % 3 != 0)
        return fail(Concat("triangles: ", triangles.size(),
                           " indices is not a whole number of triangles (three each)"));
    if (!uvs.empty() && uvs.size() != vertices.size())
        return fail(Concat("uvs: ", uvs.size(), " coordinates for ", vertices.size(),
                           " vertices (give one per vertex, or none)"));
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size())
            return fail(Concat("triangles: index ", triangles[i], " at position ", i,
                               " is outside the ", vertices.size(), " vertices"));
    // Flat shading: every triangle gets its own three vertices and its face normal.
    for (size_t t = 0; t < triangles.size(); t += 3) {
        const Vec3 a = vertices[triangles[t]], b = vertices[triangles[t + 1]],
                   c = vertices[triangles[t + 2]];
        Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // A triangle without area has no direction of its own; pointing it up avoids a division by
        // zero and NaN normals.
        n = len > 0.f ? n / len : math::kUp;
        for (size_t k = 0; k < 3; ++k) {
            const int32_t v = triangles[t + k];
            out.positions.push_back(vertices[v]);
            out.normals.push_back(n);
            out.uvs.push_back(uvs.empty() ? Vec2(0.f) : uvs[v]);
            // The index count before the push equals the position of the vertex just added, so
            // indices run 0, 1, 2 and on. Two triangles sharing an edge turn four input vertices
            // into six.
            out.indices.push_back(static_cast<uint32_t>(out.indices.size()));
        }
    }
    out.RecalculateBounds();
    return Result::Ok();
}

}  // namespace waymark

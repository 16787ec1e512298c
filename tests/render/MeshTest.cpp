/*
 * Checks mesh geometry at two levels: the built-in shapes and the triangle builder on their own,
 * then renderers that choose between them inside a world. A renderer set to Triangles builds its
 * mesh from its own vertex and index lists, while one left at its default uses the shared box.
 * Errors found while building must surface once in the world's error list and leave nothing to
 * draw.
 */
#include <gtest/gtest.h>

#include "support/WorldFixture.h"
#include "waymark/render/Mesh.h"
#include "waymark/render/Renderer.h"

namespace waymark::test {
namespace {

TEST(MeshTest, BuiltinShapesFaceOutwardWithTheirDocumentedSizes) {
    struct Case {
        MeshKind kind;
        Vec3 size;
    };
    // Sizes are full extents, not half extents: the capsule is two units tall with its caps
    // included, and the plane has no height.
    const Case cases[] = {{MeshKind::Box, {1.f, 1.f, 1.f}},
                          {MeshKind::Sphere, {1.f, 1.f, 1.f}},
                          {MeshKind::Capsule, {1.f, 2.f, 1.f}},
                          {MeshKind::Plane, {1.f, 0.f, 1.f}}};
    for (const Case& c : cases) {
        const Mesh* m = BuiltinMesh(c.kind);
        ASSERT_NE(m, nullptr);
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_TRUE(math::Approx(m->bounds.max - m->bounds.min, c.size, 1e-3f));
        EXPECT_TRUE(math::Approx(m->bounds.center(), Vec3(0.f), 1e-3f));
        // The loop below reads three indices at a time, so a leftover one or two would send it
        // past the end.
        ASSERT_EQ(m->indices.size() % 3, 0u);
        ASSERT_FALSE(m->indices.empty());
        for (size_t t = 0; t < m->indices.size(); t += 3) {
            const Vec3 a = m->positions[m->indices[t]], b = m->positions[m->indices[t + 1]],
                       cc = m->positions[m->indices[t + 2]];
            // The cross product of two edges has zero length when the corners coincide or lie on a
            // line, and otherwise points to the side the winding faces. The centroid serves as the
            // outward direction because the closed shapes are convex and were just checked to be
            // centred on the origin.
            const Vec3 n = glm::cross(b - a, cc - a);
            ASSERT_GT(glm::length(n), 0.f) << "degenerate triangle " << t / 3;
            // Outward: away from the centre for closed shapes, up for the plane.
            const Vec3 out = c.kind == MeshKind::Plane ? math::kUp : (a + b + cc) / 3.f;
            ASSERT_GT(glm::dot(n, out), 0.f) << "triangle " << t / 3 << " faces inward";
        }
    }
    EXPECT_EQ(BuiltinMesh(MeshKind::Triangles), nullptr);
}

TEST(MeshTest, TriangleMeshFromLevelData) {
    const std::vector<Vec3> quad = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    Mesh m;
    // The first triangle has edges (0, 0, 1) and (1, 0, 1), whose cross product is (0, 1, 0), so
    // this winding faces up. Listing the corners the other way round would turn the normals down.
    const Result built = BuildTriangleMesh(quad, {0, 1, 2, 0, 2, 3}, {}, m);
    ASSERT_TRUE(built) << built.message();
    EXPECT_EQ(m.indices.size(), 6u);
    for (Vec3 n : m.normals)
        EXPECT_TRUE(math::Approx(n, math::kUp));
    EXPECT_TRUE(math::Approx(m.bounds.max, Vec3(1.f, 0.f, 1.f)));

    struct Bad {
        std::vector<int32_t> triangles;
        std::vector<Vec2> uvs;
        const char* fragment;
    };
    // The quad has four vertices, so valid indices run from 0 to 3; 4 and -1 are the nearest
    // values outside on either side.
    const Bad bad[] = {
        {{}, {}, "no triangles"},
        {{0, 1}, {}, "whole number of triangles"},
        {{0, 1, 4}, {}, "index 4"},
        {{0, 1, -1}, {}, "index -1"},
        {{0, 1, 2}, {{0, 0}}, "uvs: 1 coordinates for 4 vertices"},
    };
    for (const Bad& b : bad) {
        // m still holds the six good indices on the first pass, so the emptiness check proves that
        // a failed build clears its output.
        const Result r = BuildTriangleMesh(quad, b.triangles, b.uvs, m);
        EXPECT_FALSE(r);
        EXPECT_NE(r.message().find(b.fragment), std::string::npos) << r.message();
        EXPECT_TRUE(m.indices.empty());
    }
}

class RendererMeshTest : public WorldFixture {};

TEST_F(RendererMeshTest, BadLevelMeshIsReportedOnceAndDrawsNothing) {
    SceneObject& o = Create("Ramp");
    Renderer& r = o.AddComponent<Renderer>();
    r.mesh = MeshKind::Triangles;
    r.vertices = {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}};
    r.triangles = {0, 1, 7};
    o.transform().SetPosition(Vec3(0.f, 0.f, 5.f));
    // Three frames, a GetMesh call and a bounds query all come before the errors are counted, so a
    // report repeated per frame or per query would show up.
    Step(3);
    EXPECT_EQ(r.GetMesh(), nullptr);
    EXPECT_FALSE(r.bounds().valid);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0],
              "(Ramp) [Renderer]: triangles: index 7 at position 2 is outside the 3 vertices");
}

// The mesh lists are kept out of line while empty: a copy carries them over, or leaves them
// empty, and each copy owns its own.
TEST_F(RendererMeshTest, CopiesCarryTheirOwnMeshLists) {
    SceneObject& ramp = Create("Ramp");
    Renderer& r = ramp.AddComponent<Renderer>();
    r.mesh = MeshKind::Triangles;
    r.vertices = {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}};
    r.triangles = {0, 1, 2};
    SceneObject& box = Create("Box");
    box.AddComponent<Renderer>();

    Renderer& rampCopy = *world->Instantiate(ramp).GetComponent<Renderer>();
    Renderer& boxCopy = *world->Instantiate(box).GetComponent<Renderer>();
    EXPECT_EQ(rampCopy.vertices.get(), r.vertices.get());
    EXPECT_EQ(rampCopy.triangles.get(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(rampCopy.uvs.empty());
    EXPECT_TRUE(boxCopy.vertices.empty() && boxCopy.triangles.empty());
    // The original is edited after copying: its third vertex moves to x = 2 while the copy's must
    // stay at x = 1.
    r.vertices[2] = {2, 0, 0};
    EXPECT_EQ(rampCopy.vertices[2], Vec3(1, 0, 0));
    ASSERT_NE(rampCopy.GetMesh(), nullptr);
    // Comparing addresses shows that built-in meshes are shared, not rebuilt for each renderer.
    EXPECT_EQ(boxCopy.GetMesh(), BuiltinMesh(MeshKind::Box));
    r.triangles.resize(0);
    EXPECT_TRUE(r.triangles.empty());
    EXPECT_EQ(rampCopy.triangles.size(), 3u);
}

TEST_F(RendererMeshTest, BoundsFollowTheObjectsPlacement) {
    SceneObject& o = Create("Box");
    Renderer& r = o.AddComponent<Renderer>();
    o.transform().SetPosition(Vec3(2.f, 0.f, 0.f));
    o.transform().SetLocalScale(Vec3(2.f, 1.f, 1.f));
    // Scaling makes the half extents (1, 0.5, 0.5), and the quarter turn about y swaps x and z to
    // give (0.5, 0.5, 1). Around x = 2 that spans 1.5 to 2.5 in x and -1 to 1 in z.
    o.transform().SetEulerAngles(Vec3(0.f, 90.f, 0.f));
    const Bounds b = r.bounds();
    EXPECT_TRUE(math::Approx(b.min, Vec3(1.5f, -0.5f, -1.f)));
    EXPECT_TRUE(math::Approx(b.max, Vec3(2.5f, 0.5f, 1.f)));
}

}  // namespace
}  // namespace waymark::test

/*
 * Exercises the physics world's queries, rays and sphere overlaps, against colliders built in
 * code, and compares the hits, distances and counts with values worked out by hand. Each test
 * places its objects through the fixture and queries them straight away, nearly always without a
 * step in between, so a query has to pick up new, moved or resized shapes by itself. The rays run
 * along an axis, which makes an expected distance the position of a face minus the ray's origin. A
 * hit record is often reused from one ray to the next, so a stale result must not be mistaken for
 * a new one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "waymark/physics/MeshCollider.h"
#include "waymark/physics/PlaneCollider.h"

namespace waymark::test {
namespace {

using QueryTest = PhysicsFixture;

TEST_F(QueryTest, RayReportsTheNearestHitWithPointNormalDistanceAndCollider) {
    Box("Near", Vec3(0, 0, 5), Vec3(2, 2, 2));
    Box("Far", Vec3(0, 0, 10), Vec3(2, 2, 2));
    RayHit hit;
    ASSERT_TRUE(physics().Raycast(Ray{Vec3(0), math::kForward}, hit));
    EXPECT_EQ(hit.object()->name(), "Near");
    // The near box is 2 deep and centred at z 5, so its front face lies at z 4 and its normal
    // points back at the ray.
    EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
    EXPECT_TRUE(math::Approx(hit.point, Vec3(0, 0, 4), 1e-3f));
    EXPECT_TRUE(math::Approx(hit.normal, Vec3(0, 0, -1), 1e-3f));
    EXPECT_EQ(hit.collider.Get(), hit.object()->GetComponent<Collider>());
}

TEST_F(QueryTest, RayHonoursLayerMasksAndDistanceLimits) {
    Box("Near", Vec3(0, 0, 5), Vec3(2, 2, 2), 3);
    Box("Far", Vec3(0, 0, 10), Vec3(2, 2, 2), 4);
    struct Case {
        const char* label;
        LayerMask mask;
        float maxDistance;
        const char* expected;  // nullptr: no hit
    };
    // The front faces lie at 4 and 9. The limits 3.9 and 4.1 therefore bracket the near box, and
    // 8.9 stops just short of the far one. A mask leaves a box out altogether: without layer 3 the
    // ray goes through the near box and reports the one behind it.
    const Case cases[] = {
        {"all layers, no limit", LayerMask::All(), PhysicsWorld::kNoLimit, "Near"},
        {"near layer left out", LayerMask{~(1u << 3)}, PhysicsWorld::kNoLimit, "Far"},
        {"only the far layer", LayerMask::Of(4), PhysicsWorld::kNoLimit, "Far"},
        {"empty mask", LayerMask::None(), PhysicsWorld::kNoLimit, nullptr},
        {"unused layer", LayerMask::Of(7), PhysicsWorld::kNoLimit, nullptr},
        {"limit short of the near box", LayerMask::All(), 3.9f, nullptr},
        {"limit reaching the near box", LayerMask::All(), 4.1f, "Near"},
        {"limit short of the far box, near left out", LayerMask::Of(4), 8.9f, nullptr},
        {"negative limit", LayerMask::All(), -1.f, nullptr},
    };
    for (const Case& c : cases) {
        RayHit hit;
        const bool got =
            physics().Raycast(Ray{Vec3(0), math::kForward}, hit, c.maxDistance, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(got) << c.label;
        } else {
            // A fatal check, because the next line reads the object of the hit, which has no
            // meaning after a miss.
            ASSERT_TRUE(got) << c.label;
            EXPECT_EQ(hit.object()->name(), c.expected) << c.label;
        }
    }
}

// Bullet's tree, fed a row of colliders in the order of the row, grows as deep as the row is
// long; then every insert and every query walks the whole row.
TEST_F(QueryTest, CollidersListedInSpatialOrderKeepTheBroadphaseShallow) {
    constexpr int kCount = 4096;
    struct Case {
        const char* label;
        Vec3 (*place)(int i);
        // Posts are 0.4 wide and 1 apart, so a direct neighbour's face is 0.8 from a post's centre
        // and a sphere of 0.85 reaches it. A diagonal neighbour's edge is about 1.13 away and
        // stays out: 3 posts in a row, 5 in a grid.
        size_t neighbours;  // of a post inside the row or grid, with itself
    };
    const Case cases[] = {
        {"a row", [](int i) { return Vec3(float(i), 0, 0); }, 3},
        {"a row listed backwards", [](int i) { return Vec3(float(kCount - 1 - i), 0, 0); }, 3},
        {"a grid", [](int i) { return Vec3(float(i % 64), 0, float(i / 64)); }, 5},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the posts of the case before out of the tree. The scene
        // pointer led into the old world and has to be replaced with it.
        world = std::make_unique<World>();
        scene = &world->CreateScene("Test");
        for (int i = 0; i < kCount; ++i)
            Box("Post" + std::to_string(i), c.place(i), Vec3(0.4f));
        // The depth is read directly, with no step before it, so the new posts are brought into
        // the physics world first.
        physics().SyncTransforms();
        // A balanced binary tree over 4096 leaves is about 12 deep, since 4096 is 2 to the 12th.
        // The bound of 64 leaves slack for an uneven tree and still tells it clearly from a chain.
        EXPECT_LT(physics().broadphaseDepth(), 64) << c.label;  // 4096 when built as a chain

        // The answers do not depend on the tree's shape.
        RayHit hit;
        ASSERT_TRUE(physics().Raycast(Ray{c.place(0) - Vec3(0, 5, 0), math::kUp}, hit)) << c.label;
        EXPECT_EQ(hit.object()->name(), "Post0") << c.label;
        std::vector<Collider*> found;
        // Post 1000 is inside the grid too, at column 40 and row 15, so it has neighbours on all
        // four sides for the wider sphere below.
        EXPECT_EQ(physics().OverlapSphere(c.place(1000), 0.1f, found), 1u) << c.label;
        ASSERT_FALSE(found.empty()) << c.label;
        EXPECT_EQ(found[0]->object().name(), "Post1000") << c.label;
        EXPECT_EQ(physics().OverlapSphere(c.place(1000), 0.85f, found), c.neighbours) << c.label;
    }
}

TEST_F(QueryTest, AMissLeavesTheCallersRecordAlone) {
    SceneObject& box = Box("Box", Vec3(0, 0, 5), Vec3(2, 2, 2));
    RayHit hit;
    ASSERT_TRUE(physics().Raycast(Ray{Vec3(0), math::kForward}, hit));
    // The ray points away from the box and misses. The record filled by the first ray must still
    // name the box afterwards.
    EXPECT_FALSE(physics().Raycast(Ray{Vec3(0), -math::kForward}, hit));
    EXPECT_EQ(hit.object(), &box);
}

TEST_F(QueryTest, UnlimitedRayHitsFarAwayGeometryPrecisely) {
    Box("Marker", Vec3(0, 0, 0), Vec3(1, 1, 1));
    Box("Distant", Vec3(0, 0, 900), Vec3(2, 2, 2));
    RayHit hit;
    // The origin at z 2 is already past the marker, which ends at 0.5. The distant face is at 899,
    // so the distance is 897, and the tolerance of a hundredth shows that a ray without a limit
    // keeps its precision.
    ASSERT_TRUE(physics().Raycast(Ray{Vec3(0, 0, 2), math::kForward}, hit));
    EXPECT_EQ(hit.object()->name(), "Distant");
    EXPECT_NEAR(hit.distance, 897.f, 1e-2f);
}

// The look ray starts inside the player's own capsule and mover: it must see past them.
TEST_F(QueryTest, RayStartingInsideAColliderPassesOutOfIt) {
    Box("Far", Vec3(0, 1, 10), Vec3(2, 2, 2));
    CharacterMover& m = Mover(Vec3(0));
    m.object().AddComponent<CapsuleCollider>().center = Vec3(0, 1, 0);
    RayHit hit;
    // The fixture's mover spans y 0 to 2, so an origin at 1.5 is inside it. The far box covers the
    // same heights, which makes it the first thing the ray meets from outside.
    ASSERT_TRUE(physics().Raycast(Ray{Vec3(0, 1.5f, 0), math::kForward}, hit));
    EXPECT_EQ(hit.object()->name(), "Far");
}

TEST_F(QueryTest, TriggersAreHitAccordingToTheProjectSettingOrTheQuery) {
    SceneObject& zone = Box("Zone", Vec3(0, 0, 5), Vec3(2, 2, 2));
    zone.GetComponent<Collider>()->isTrigger = true;
    Box("Wall", Vec3(0, 0, 10), Vec3(2, 2, 2));
    RayHit hit;
    const Ray ray{Vec3(0), math::kForward};

    world->settings().queriesHitTriggers = true;
    ASSERT_TRUE(physics().Raycast(ray, hit));
    EXPECT_EQ(hit.object()->name(), "Zone");
    EXPECT_TRUE(physics().CheckSphere(Vec3(0, 0, 5), 0.5f, LayerMask::Of(0)));

    // The setting is changed between two queries with no step, so it has to be read at each query.
    // The sphere check at the zone then finds nothing, as the wall begins only at z 9.
    world->settings().queriesHitTriggers = false;
    ASSERT_TRUE(physics().Raycast(ray, hit));
    EXPECT_EQ(hit.object()->name(), "Wall");
    EXPECT_FALSE(physics().CheckSphere(Vec3(0, 0, 5), 0.5f));

    // The project setting is still off here: the argument of the single query wins over it.
    ASSERT_TRUE(physics().Raycast(ray, hit, PhysicsWorld::kNoLimit, LayerMask::All(),
                                  TriggerQuery::Collide));
    EXPECT_EQ(hit.object()->name(), "Zone");
}

TEST_F(QueryTest, SphereOverlapHonoursMaskRadiusAndEnabledFlag) {
    SceneObject& a = Box("A", Vec3(0, 0, 0), Vec3(1, 1, 1), 1);
    SceneObject& b = Box("B", Vec3(3, 0, 0), Vec3(1, 1, 1), 2);
    std::vector<Collider*> found;

    // The facing sides are at x 0.5 and 2.5, each 1 away from the centre at 1.5. A radius of 1.1
    // reaches both boxes and 0.9 reaches neither.
    EXPECT_EQ(physics().OverlapSphere(Vec3(1.5f, 0, 0), 1.1f, found), 2u);
    EXPECT_EQ(physics().OverlapSphere(Vec3(1.5f, 0, 0), 1.1f, found, LayerMask::Of(2)), 1u);
    EXPECT_EQ(found[0], b.GetComponent<Collider>());
    EXPECT_EQ(physics().OverlapSphere(Vec3(1.5f, 0, 0), 0.9f, found), 0u);
    EXPECT_FALSE(physics().CheckSphere(Vec3(0), 1.f, LayerMask::None()));
    // The centre is inside box A, so only the negative radius can make this false.
    EXPECT_FALSE(physics().CheckSphere(Vec3(0), -1.f));

    a.GetComponent<Collider>()->SetEnabled(false);
    // Box B is 2.5 away, so a radius of 0.6 can find only A, and the result follows A's enabled
    // flag alone.
    EXPECT_FALSE(physics().CheckSphere(Vec3(0), 0.6f));
    a.GetComponent<Collider>()->SetEnabled(true);
    EXPECT_TRUE(physics().CheckSphere(Vec3(0), 0.6f));
}

TEST_F(QueryTest, QueriesSeeObjectsMovedAndLayersChangedByCodeAtOnce) {
    SceneObject& parent = Create("Parent");
    SceneObject& box = Box("Box", Vec3(0, 0, 5), Vec3(1, 1, 1));
    box.transform().SetParent(&parent.transform());
    RayHit hit;
    ASSERT_TRUE(physics().Raycast(Ray{Vec3(0), math::kForward}, hit));

    // Neither a step nor a sync follows, so the next query must notice the move itself, even
    // though only the parent's transform was written.
    parent.transform().SetPosition(Vec3(10, 0, 0));  // moving the parent moves the child
    EXPECT_FALSE(physics().Raycast(Ray{Vec3(0), math::kForward}, hit, 100.f));
    EXPECT_TRUE(physics().Raycast(Ray{Vec3(10, 0, 0), math::kForward}, hit, 100.f));

    box.SetLayer(5);
    EXPECT_FALSE(
        physics().Raycast(Ray{Vec3(10, 0, 0), math::kForward}, hit, 100.f, LayerMask::Of(0)));
    EXPECT_TRUE(
        physics().Raycast(Ray{Vec3(10, 0, 0), math::kForward}, hit, 100.f, LayerMask::Of(5)));
}

TEST_F(QueryTest, ShapesFollowScaleAndRunTimeResizing) {
    SceneObject& o = Create("Pillar");
    o.transform().SetPosition(Vec3(0, 0, 5));
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 2.f;
    RayHit hit;
    const Ray high{Vec3(0, 1.2f, 0), math::kForward};
    // With height 2 the capsule ends at y 1, below the ray at 1.2.
    EXPECT_FALSE(physics().Raycast(high, hit));
    capsule.SetHeight(3.f);
    ASSERT_TRUE(physics().Raycast(high, hit));
    // With height 3 the top cap is centred at y 1, so the ray passes 0.2 above that centre. Half
    // the chord is the root of 0.25 - 0.04, about 0.458, which puts the hit at about 4.54.
    EXPECT_NEAR(hit.distance, 5.f - std::sqrt(0.21f), 1e-2f);  // on the rounded top

    o.transform().SetLocalScale(Vec3(2.f));  // radius 1, height 6
    ASSERT_TRUE(physics().Raycast(Ray{Vec3(0), math::kForward}, hit));
    EXPECT_NEAR(hit.distance, 4.f, 1e-2f);
}

TEST_F(QueryTest, MeshAndPlaneGeometryAreHit) {
    SceneObject& ground = Create("Ground");
    ground.AddComponent<PlaneCollider>().size = Vec2(4, 4);
    SceneObject& ramp = Create("Ramp");
    ramp.transform().SetPosition(Vec3(10, 0, 0));
    // A slope rising from y 0 at z -1 to y 2 at z 1, so its surface is at y 1 in the middle. Both
    // triangles are wound alike: the cross product of their edges is (0, 4, -4), which faces the
    // downward ray.
    ramp.AddComponent<MeshCollider>().SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 2, 1}, {-1, 2, 1}},
                                              {0, 2, 1, 0, 3, 2});
    RayHit hit;
    ASSERT_TRUE(physics().Raycast(Ray{Vec3(1, 5, 1), -math::kUp}, hit));
    EXPECT_EQ(hit.object(), &ground);
    EXPECT_NEAR(hit.point.y, 0.f, 1e-4f);
    EXPECT_FALSE(physics().Raycast(Ray{Vec3(3, 5, 0), -math::kUp}, hit));  // past the plane's edge
    ASSERT_TRUE(physics().Raycast(Ray{Vec3(10, 5, 0), -math::kUp}, hit));
    EXPECT_EQ(hit.object(), &ramp);
    EXPECT_NEAR(hit.point.y, 1.f, 1e-3f);
    // Sphere overlaps report them too.
    std::vector<Collider*> found;
    EXPECT_EQ(physics().OverlapSphere(Vec3(0, 0.1f, 0), 0.5f, found), 1u) << "plane";
    found.clear();
    EXPECT_EQ(physics().OverlapSphere(Vec3(10, 1, 0), 0.5f, found), 1u) << "mesh";
}

TEST_F(QueryTest, RayOnABodyReportsWhichOfItsCollidersWasHit) {
    SceneObject& crate = Create("Crate");
    crate.transform().SetPosition(Vec3(0, 0, 5));
    auto& lower = crate.AddComponent<BoxCollider>();
    auto& upper = crate.AddComponent<SphereCollider>();
    upper.center = Vec3(0, 2, 0);
    auto& body = crate.AddComponent<PhysicsBody>();
    body.useGravity = false;
    RayHit hit;
    // Both colliders belong to one object and one body, so neither can identify the hit. Only the
    // height of the ray separates the sphere at y 2 from the box at y 0.
    ASSERT_TRUE(physics().Raycast(Ray{Vec3(0, 2, 0), math::kForward}, hit));
    EXPECT_EQ(hit.collider.Get(), &upper);
    ASSERT_TRUE(physics().Raycast(Ray{Vec3(0, 0, 0), math::kForward}, hit));
    EXPECT_EQ(hit.collider.Get(), &lower);
    EXPECT_EQ(lower.attachedBody(), &body);
    std::vector<Collider*> found;
    EXPECT_EQ(physics().OverlapSphere(Vec3(0, 2, 5), 0.2f, found), 1u);
    EXPECT_EQ(found[0], &upper);
}

TEST_F(QueryTest, BadShapeValuesAreReportedAndDoNotBreakTheWorld) {
    SceneObject& o = Create("Odd");
    o.transform().SetPosition(Vec3(0, 0, 5));
    o.AddComponent<SphereCollider>().radius = -1.f;
    SceneObject& m = Create("BadMesh");
    // One vertex, but the indices go up to 2, so the triangle refers to vertices that do not
    // exist.
    m.AddComponent<MeshCollider>().SetMesh({{0, 0, 0}}, {0, 1, 2});
    RayHit hit;
    ASSERT_TRUE(physics().Raycast(Ray{Vec3(0), math::kForward}, hit));  // used as radius 1
    EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "(Odd) [SphereCollider.radius]: "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "(BadMesh) [MeshCollider.triangles]: "));
    SceneObject& n = Create("NotANumber");
    n.AddComponent<BoxCollider>().size = Vec3(std::nanf(""), 1, 1);
    n.AddComponent<PhysicsBody>().mass = std::nanf("");
    Step(5);
    // Each problem is reported once, not at every step.
    EXPECT_EQ(log.Count(LogLevel::Error), 4u) << ::testing::PrintToString(Errors());
}

}  // namespace
}  // namespace waymark::test

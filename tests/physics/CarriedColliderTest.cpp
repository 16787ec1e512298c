// Colliders carried by a body (on its object or on a child): the body never collides with them,
// and they take part in triggers as moving colliders.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "waymark/physics/MeshCollider.h"

namespace waymark::test {
namespace {

using CarriedColliderTest = PhysicsFixture;

// The parts overlap on purpose: the sheet at y = -0.4 cuts through the box, and the handle spans x
// from 0.35 to 0.85 across the box's face at 0.5. With gravity off, any drift in 50 steps could
// only come from the crate pushing against itself.
TEST_F(CarriedColliderTest, BodyDoesNotCollideWithItsOwnChildOrMeshColliders) {
    SceneObject& crate = Create("Crate");
    crate.transform().SetPosition(Vec3(0, 5, 0));
    crate.AddComponent<BoxCollider>().size = Vec3(1, 1, 1);
    crate.AddComponent<MeshCollider>().SetMesh(
        {{-2, -0.4f, -2}, {2, -0.4f, -2}, {2, -0.4f, 2}, {-2, -0.4f, 2}}, {0, 2, 1, 0, 3, 2});
    crate.AddComponent<PhysicsBody>().useGravity = false;
    SceneObject& handle = Create("Handle", &crate);
    handle.transform().SetLocalPosition(Vec3(0.6f, 0, 0));
    handle.AddComponent<BoxCollider>().size = Vec3(0.5f, 0.5f, 0.5f);
    auto& rec = crate.AddComponent<TestContactRecorder>();
    Step(50);
    EXPECT_TRUE(math::Approx(crate.transform().position(), Vec3(0, 5, 0), 1e-3f));
    EXPECT_TRUE(rec.events.empty()) << rec.events.front();
}

// The zone spans x from 4 to 6. The crate's own sphere stays at the origin, so the event must come
// from the arm, which sits at x = 5 and has no body of its own.
TEST_F(CarriedColliderTest, ChildColliderOfABodyEntersATrigger) {
    SceneObject& zone = Box("Zone", Vec3(5, 0, 0), Vec3(2, 2, 2));
    zone.GetComponent<Collider>()->isTrigger = true;
    auto& rec = zone.AddComponent<TestContactRecorder>();
    SceneObject& crate = Create("Crate");
    crate.AddComponent<SphereCollider>().radius = 0.2f;
    crate.AddComponent<PhysicsBody>().useGravity = false;
    SceneObject& arm = Create("Arm", &crate);
    arm.transform().SetLocalPosition(Vec3(5, 0, 0));
    arm.AddComponent<SphereCollider>().radius = 0.3f;
    Step(5);
    // One entry and nothing more: staying inside must not raise it again.
    EXPECT_EQ(rec.events.size(), 1u);
}

}  // namespace
}  // namespace waymark::test

/*
 * Checks how a character mover travels through static geometry: floors, walls, ramps, ledges and a
 * low ceiling. Walk drives the mover at a given velocity for a number of steps, and the tests
 * compare where it ends up with the shapes' edges, allowing for its radius of 0.4 and its skin
 * width. Tests that loop over cases empty the world after each one, so that geometry from one case
 * cannot affect the next.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace waymark::test {
namespace {

using MoverTest = PhysicsFixture;

TEST_F(MoverTest, StandsOnTheFloorAndReportsItsVelocity) {
    Floor();
    CharacterMover& m = Mover(Vec3(0, 0.5f, 0));
    Walk(m, Vec3(0), 30);  // settles onto the floor
    EXPECT_TRUE(m.isGrounded());
    const float y = m.transform().position().y;
    EXPECT_NEAR(y, 0.f, m.skinWidth + 0.02f);
    EXPECT_GE(y, 0.f);

    m.Move(Vec3(0.1f, 0, 0));
    // The velocity is the distance really moved over the step time: 0.1 / 0.02 = 5 units per
    // second.
    EXPECT_TRUE(math::Approx(m.velocity(), Vec3(0.1f / kDt, 0, 0), 1e-2f));
    EXPECT_TRUE(m.isGrounded());
}

TEST_F(MoverTest, StopsAtAWallAndSlidesAlongIt) {
    Floor();
    Box("Wall", Vec3(2.5f, 1.5f, 0), Vec3(1, 3, 20));  // its face at x = 2
    CharacterMover& m = Mover(Vec3(0, 0.01f, 0));
    Walk(m, Vec3(4, 0, 2), 50);  // toward the wall at an angle
    const Vec3 p = m.transform().position();
    // The centre has to stay a radius away from the wall's face, so it stops just short of x =
    // 1.6, though the walk asked for 4 units.
    EXPECT_LT(p.x, 2.f - 0.4f);
    EXPECT_GT(p.x, 2.f - 0.4f - m.skinWidth - 0.05f);
    EXPECT_GT(p.z, 1.8f);  // kept going along the wall (2 units asked for)
    EXPECT_NE(m.collisionFlags() & uint32_t(MoverHit::Sides), 0u);
    // Into the wall: only the sliding part is speed.
    EXPECT_NEAR(m.velocity().x, 0.f, 0.2f);
    EXPECT_NEAR(m.velocity().z, 2.f, 0.3f);
}

TEST_F(MoverTest, ClimbsRampsUnderItsSlopeLimitOnly) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case c : {Case{20.f, true}, Case{60.f, false}}) {
        Floor();
        // A long slab tilted about x, rising toward +z from z = 2.
        const float rad = c.degrees * math::kDegToRad;
        // toTop is the unit vector up the slope. From the foot at z = 2 the slab's centre lies
        // half its length, 5, along toTop and half its thickness, 0.5, below the surface, so the
        // upper face starts at floor level.
        const Vec3 toTop(0, std::sin(rad), std::cos(rad));
        Box("Ramp", Vec3(0, 0, 2) + toTop * 5.f - Vec3(0, std::cos(rad), -std::sin(rad)) * 0.5f,
            Vec3(4, 1, 10), 0, math::Euler(-c.degrees, 0, 0));
        CharacterMover& m = Mover(Vec3(0, 0.01f, 0));
        m.slopeLimit = 45.f;
        // 6 units are asked for, about 4 of them past the foot. On the 20 degree ramp that is a
        // height of roughly 1.4, above the limit of 1 below.
        Walk(m, Vec3(0, 0, 3), 100);
        const float y = m.transform().position().y;
        if (c.climbs)
            EXPECT_GT(y, 1.f) << c.degrees;
        else
            EXPECT_LT(y, 0.5f) << c.degrees;
        // The loop walks the world's own list, so it depends on Destroy leaving that list
        // unchanged until the Step that follows.
        for (const auto& o : world->objects())
            world->Destroy(*o);
        Step();
    }
}

TEST_F(MoverTest, StandsOnAWalkableSlopeWithoutSliding) {
    Box("Slope", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), 0, math::Euler(-25.f, 0, 0));
    CharacterMover& m = Mover(Vec3(0, 1.5f, 0));
    Walk(m, Vec3(0), 40);  // lands
    ASSERT_TRUE(m.isGrounded());
    // The reference is taken after landing, so that the fall itself does not count as sliding.
    const Vec3 landed = m.transform().position();
    Walk(m, Vec3(0), 100);
    EXPECT_TRUE(math::Approx(m.transform().position(), landed, 0.01f));
}

TEST_F(MoverTest, StepsUpLedgesUpToItsStepOffset) {
    struct Case {
        float height;
        bool climbs;
    };
    // 0.29 lies just under the step offset of 0.3 and 0.45 clearly over it.
    for (const Case c : {Case{0.2f, true}, Case{0.29f, true}, Case{0.45f, false}}) {
        Floor();
        Box("Step", Vec3(0, c.height * 0.5f, 5), Vec3(4, c.height, 4));  // front face at z = 3
        CharacterMover& m = Mover(Vec3(0, 0.01f, 0));
        m.stepOffset = 0.3f;
        Walk(m, Vec3(0, 0, 3), 80);
        const Vec3 p = m.transform().position();
        if (c.climbs) {
            EXPECT_GT(p.z, 4.f) << c.height;
            EXPECT_NEAR(p.y, c.height, m.skinWidth + 0.03f) << c.height;
            EXPECT_TRUE(m.isGrounded()) << c.height;
        } else {
            // Blocked means that the capsule's front touches the face at z = 3, with its centre a
            // radius behind.
            EXPECT_LT(p.z, 3.f - 0.4f + 0.01f) << c.height;
            EXPECT_LT(p.y, 0.1f) << c.height;
        }
        for (const auto& o : world->objects())
            world->Destroy(*o);
        Step();
    }
}

TEST_F(MoverTest, IgnoresCollidersOnItsOwnObjectAndTriggers) {
    Floor();
    CharacterMover& m = Mover(Vec3(0, 0.01f, 0));
    // The capsule fills nearly the same space as the mover, so if the two collided the mover could
    // not get past z = 6.
    auto& body = m.object().AddComponent<CapsuleCollider>();
    body.center = Vec3(0, 1, 0);
    SceneObject& zone = Box("Zone", Vec3(0, 1, 3), Vec3(2, 2, 2));
    zone.GetComponent<Collider>()->isTrigger = true;
    Walk(m, Vec3(0, 0, 4), 80);
    EXPECT_GT(m.transform().position().z, 6.f);
    // The capsule collider rides along: rays find it where the mover went.
    RayHit hit;
    // The ray starts 5 units behind the mover, at about z = 1.4, and crosses the zone between 2
    // and 4. Triggers are ignored so that it reaches the capsule.
    ASSERT_TRUE(physics().Raycast(Ray{m.transform().position() + Vec3(0, 1, -5), math::kForward},
                                  hit, 10.f, LayerMask::All(), TriggerQuery::Ignore));
    EXPECT_EQ(hit.object(), &m.object());
}

TEST_F(MoverTest, PushedOutWhenSomethingIsPlacedInsideIt) {
    Floor();
    CharacterMover& m = Mover(Vec3(0, 0.01f, 0));
    Walk(m, Vec3(0), 5);
    Box("Crate", Vec3(0.6f, 1, 0), Vec3(1, 1, 1));  // overlaps the capsule's side by 0.3
    // Walking with zero velocity is enough to push the mover out. The crate's near face is at x =
    // 0.1, so the centre must end beyond -0.3.
    Walk(m, Vec3(0), 3);
    EXPECT_LT(m.transform().position().x, 0.1f - 0.4f);
}

TEST_F(MoverTest, ResizedWhileRunning) {
    Floor();
    Box("Ceiling", Vec3(0, 2.0f, 5), Vec3(4, 0.4f, 4));  // underside at 1.8 from z = 3
    CharacterMover& m = Mover(Vec3(0, 0.01f, 0));
    Walk(m, Vec3(0, 0, 3), 40);
    EXPECT_LT(m.transform().position().z, 3.f - 0.3f);  // 2 high: blocked
    m.SetHeight(1.f);
    // Half the new height, which keeps the capsule's lower end at the object's origin; its top is
    // then at 1, well below the underside at 1.8.
    m.SetCenter(Vec3(0, 0.5f, 0));
    Walk(m, Vec3(0, 0, 3), 40);
    EXPECT_GT(m.transform().position().z, 4.f);  // crouched: fits under
}

}  // namespace
}  // namespace waymark::test

/*
 * Checks how a simulated body and its object's transform drive each other. Each test builds a
 * small scene with the fixture's helpers, advances it with Step and compares positions and
 * velocities with values worked out by hand. Dynamic bodies write their transform, kinematic ones
 * read it, and a position set from code overrides the simulation. The later tests step with a
 * frame time shorter than the physics step, to see what interpolation shows between steps.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace waymark::test {
namespace {

using BodyTest = PhysicsFixture;

TEST_F(BodyTest, TransformFollowsTheBodyAndCodeMovesTeleportIt) {
    Floor();
    SceneObject& ball = Ball("Ball", Vec3(0, 3, 0));
    Step(10);
    const float y = ball.transform().position().y;
    EXPECT_LT(y, 3.f);
    EXPECT_LT(ball.GetComponent<PhysicsBody>()->velocity().y, 0.f);

    ball.transform().SetPosition(Vec3(5, 10, 0));
    Step();
    EXPECT_NEAR(ball.transform().position().x, 5.f, 1e-3f);
    // One step of falling from 10 covers only a few hundredths of a unit, so anything near the old
    // height means the teleport was lost.
    EXPECT_GT(ball.transform().position().y, 9.f);
    Step(200);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);  // resting on the floor
}

// The impulse of 4 on a mass of 2 gives 2 units per second along x, whether or not the crate may
// turn. It acts half a unit above the centre, so only the free crate gains spin.
TEST_F(BodyTest, LockedRotationTakesAnImpulseWithoutTurning) {
    struct Case {
        bool freeze;
        bool turns;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SceneObject& crate = Box("Crate", Vec3(0, 10, 0), Vec3(1, 1, 1));
        auto& body = crate.AddComponent<PhysicsBody>();
        body.useGravity = false;
        body.mass = 2.f;
        body.freezeRotation = c.freeze;
        Step();
        // Off-centre: it would spin about z if it could.
        body.AddImpulseAtPosition(Vec3(4, 0, 0), Vec3(0, 10.5f, 0));
        // Read before any further step: the impulse has to show in the velocity at once.
        EXPECT_TRUE(math::Approx(body.velocity(), Vec3(2, 0, 0), 1e-3f)) << c.freeze;
        Step(10);
        const float angle = math::Angle(crate.transform().rotation(), math::Identity());
        if (c.turns)
            EXPECT_GT(angle, 1.f);
        else
            EXPECT_NEAR(angle, 0.f, 1e-3f);
        // Ten steps of 0.02 s at 2 units per second carry it about 0.4.
        EXPECT_GT(crate.transform().position().x, 0.3f);
        world->Destroy(crate);
        Step();
    }
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndPushesOthers) {
    Floor();
    SceneObject& pusher = Box("Pusher", Vec3(-3, 0.5f, 0), Vec3(1, 1, 1));
    auto& kin = pusher.AddComponent<PhysicsBody>();
    kin.isKinematic = true;
    SceneObject& crate = Box("Crate", Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
    crate.AddComponent<PhysicsBody>();
    Step(10);
    // The pusher advances 3.6 units in all, from x = -3 to 0.6. Its front face thus ends at 1.1,
    // well past the crate's near face, which started at -0.5.
    for (int i = 0; i < 60; ++i) {
        pusher.transform().Translate(Vec3(3.f * kDt, 0, 0));
        Step();
    }
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-4f);  // no gravity on it
    // Nothing sets this velocity: it comes from the transform's movement, 3 * kDt in each step of
    // kDt.
    EXPECT_NEAR(kin.velocity().x, 3.f, 1e-3f);
    EXPECT_GT(crate.transform().position().x, 0.4f);

    kin.SetKinematic(false);  // dropped: simulated from here on
    pusher.transform().SetPosition(Vec3(-10, 5, 0));
    Step(5);
    EXPECT_LT(pusher.transform().position().y, 5.f);
}

TEST_F(BodyTest, NothingMovesWhileTimeStandsStill) {
    SceneObject& ball = Ball("Ball", Vec3(0, 3, 0));
    world->time().timeScale = 0.f;
    Step(20);
    // Exact equality is intended, since even a tiny drift would mean that a step had moved the
    // ball.
    EXPECT_EQ(ball.transform().position(), Vec3(0, 3, 0));
    world->time().timeScale = 1.f;
    Step(5);
    EXPECT_LT(ball.transform().position().y, 3.f);
}

// A mass of 0 is reported with the object and field named, and the body stays usable: an impulse
// of 2 gives a speed of 2.
TEST_F(BodyTest, GravityFlagAndBadMass) {
    SceneObject& ball = Ball("Floater", Vec3(0, 3, 0));
    auto& body = *ball.GetComponent<PhysicsBody>();
    body.useGravity = false;
    body.mass = 0.f;
    Step(10);
    EXPECT_NEAR(ball.transform().position().y, 3.f, 1e-4f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "(Floater) [PhysicsBody.mass]: must be"));
    body.AddImpulse(Vec3(0, 2, 0));  // taken as mass 1
    EXPECT_NEAR(body.velocity().y, 2.f, 1e-4f);
}

// Frames of 1/60 s against steps of 0.02 s: some frames run no step, some run two.
constexpr float kFrame = 1.f / 60.f;

TEST_F(BodyTest, InterpolatedBodyMovesEveryFrameAndSimulatesTheSame) {
    Floor();
    SceneObject& plain = Ball("Plain", Vec3(0, 3, 0));
    SceneObject& smooth = Ball("Smooth", Vec3(10, 3, 0));
    smooth.GetComponent<PhysicsBody>()->interpolate = true;
    int plainStill = 0, smoothStill = 0;
    float plainY = 3.f, smoothY = 3.f;
    // 40 frames last about 0.67 s, a fall of some 2.2 units from 3, so neither ball has reached
    // its resting height of 0.5. About 33 steps fit in that time, which leaves around seven frames
    // without one.
    for (int frame = 0; frame < 40; ++frame) {  // still falling freely
        Step(1, kFrame);
        // The comparison adds 1 for a frame in which the shown height is exactly the one before.
        plainStill += plain.transform().position().y == plainY;
        smoothStill += smooth.transform().position().y == smoothY;
        plainY = plain.transform().position().y;
        smoothY = smooth.transform().position().y;
        // The shown placement is at most one step behind the simulated one.
        EXPECT_GE(smoothY, plainY) << frame;
        EXPECT_EQ(smooth.GetComponent<PhysicsBody>()->velocity(),
                  plain.GetComponent<PhysicsBody>()->velocity())
            << frame;
    }
    EXPECT_GT(plainStill, 5) << "without interpolation some frames show no motion";
    EXPECT_LE(smoothStill, 1) << "only the frame before the first step";
    Step(200, kFrame);
    EXPECT_NEAR(smooth.transform().position().y, plain.transform().position().y, 1e-4f)
        << "both come to rest on the floor";
}

// At a constant 3 units per second the shown place is that of one step earlier. On frame 3, 0.05 s
// have passed, so x should be 3 * (0.05 - 0.02) = 0.09.
TEST_F(BodyTest, InterpolatedBodyShowsTheMotionOneStepBehind) {
    SceneObject& ball = Ball("Ball", Vec3(0, 5, 0));
    auto& body = ball.GetComponent<PhysicsBody>()[0];
    body.useGravity = false;
    body.interpolate = true;
    body.SetVelocity(Vec3(3, 0, 0));
    for (int frame = 1; frame <= 30; ++frame) {
        Step(1, kFrame);
        if (frame < 3) continue;  // two steps are needed to blend between
        EXPECT_NEAR(ball.transform().position().x, 3.f * (frame * kFrame - kDt), 1e-4f) << frame;
    }
}

TEST_F(BodyTest, CodeMovesAnInterpolatedBodyToWhereItIsPut) {
    Floor();
    SceneObject& ball = Ball("Ball", Vec3(0, 3, 0));
    ball.GetComponent<PhysicsBody>()->interpolate = true;
    Step(10, kFrame);
    // Moved in frames with and without a step after it: it is placed, not blended back.
    for (int i = 0; i < 3; ++i) {
        // Placed anew in every pass, so each frame is checked right after a move. Three frames of
        // 1/60 s hold two or three steps' worth of time, and a blend with the old place near x = 0
        // would pull x below 5.
        ball.transform().SetPosition(Vec3(5, 10, 0));
        Step(1, kFrame);
        EXPECT_NEAR(ball.transform().position().x, 5.f, 1e-3f) << i;
        EXPECT_GT(ball.transform().position().y, 9.9f) << i;
    }
    Step(300, kFrame);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace waymark::test

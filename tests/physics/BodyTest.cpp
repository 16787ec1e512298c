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
    EXPECT_GT(ball.transform().position().y, 9.f);
    Step(200);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);  // resting on the floor
}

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
        EXPECT_TRUE(math::Approx(body.velocity(), Vec3(2, 0, 0), 1e-3f)) << c.freeze;
        Step(10);
        const float angle = math::Angle(crate.transform().rotation(), math::Identity());
        if (c.turns)
            EXPECT_GT(angle, 1.f);
        else
            EXPECT_NEAR(angle, 0.f, 1e-3f);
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
    for (int i = 0; i < 60; ++i) {
        pusher.transform().Translate(Vec3(3.f * kDt, 0, 0));
        Step();
    }
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-4f);  // no gravity on it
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
    EXPECT_EQ(ball.transform().position(), Vec3(0, 3, 0));
    world->time().timeScale = 1.f;
    Step(5);
    EXPECT_LT(ball.transform().position().y, 3.f);
}

TEST_F(BodyTest, GravityFlagAndBadMass) {
    SceneObject& ball = Ball("Floater", Vec3(0, 3, 0));
    auto& body = *ball.GetComponent<PhysicsBody>();
    body.useGravity = false;
    body.mass = 0.f;
    Step(10);
    EXPECT_NEAR(ball.transform().position().y, 3.f, 1e-4f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PhysicsBody on \"Floater\": mass"));
    body.AddImpulse(Vec3(0, 2, 0));  // taken as mass 1
    EXPECT_NEAR(body.velocity().y, 2.f, 1e-4f);
}

}  // namespace
}  // namespace waymark::test

/*
 * Checks which contact events reach the components of the objects involved, and how often.
 * Recorders placed on one or both sides of a contact collect the events as text naming the other
 * object, and each test compares the whole list, so a missing, repeated or misordered event fails
 * it. Triggers are tried with falling bodies, static geometry, disabled and destroyed colliders
 * and a mover; solid collisions are checked for their details as well.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace waymark::test {

// Registered outside the unnamed namespace because the type is shared with other physics tests. It
// describes no fields, so level data has none to set.
WAYMARK_COMPONENT(TestContactRecorder, "TestContactRecorder") {}

namespace {

using ContactTest = PhysicsFixture;

TEST_F(ContactTest, BodyFallingThroughATriggerEntersThenLeavesOnceEach) {
    SceneObject& zone = Box("Zone", Vec3(0, 5, 0), Vec3(4, 1, 4));
    zone.GetComponent<Collider>()->isTrigger = true;
    auto& zoneLog = zone.AddComponent<TestContactRecorder>();
    SceneObject& ball = Ball("Ball", Vec3(0, 8, 0), 0.25f);
    auto& ballLog = ball.AddComponent<TestContactRecorder>();

    Step(120);  // about 1.4 s of fall takes it well below the zone
    EXPECT_LT(ball.transform().position().y, 0.f);
    EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"Enter:Ball", "Exit:Ball"}));
    EXPECT_EQ(ballLog.events, (std::vector<std::string>{"Enter:Zone", "Exit:Zone"}));
}

// Neither object has a body or a mover, so although the pillar lies wholly inside the zone, the
// pair must stay silent.
TEST_F(ContactTest, StaticGeometryInsideATriggerRaisesNothing) {
    SceneObject& zone = Box("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4));
    zone.GetComponent<Collider>()->isTrigger = true;
    auto& zoneLog = zone.AddComponent<TestContactRecorder>();
    Box("Pillar", Vec3(0, 0, 0), Vec3(1, 1, 1));
    Step(5);
    EXPECT_TRUE(zoneLog.events.empty());
}

TEST_F(ContactTest, DisablingAColliderInsideATriggerReportsItsExit) {
    SceneObject& zone = Box("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4));
    zone.GetComponent<Collider>()->isTrigger = true;
    auto& zoneLog = zone.AddComponent<TestContactRecorder>();
    SceneObject& ball = Ball("Ball", Vec3(0, 0, 0));
    ball.GetComponent<PhysicsBody>()->useGravity = false;
    Step(2);
    // Stops the test here if the ball was never inside, as the exit checked below would then mean
    // nothing.
    ASSERT_EQ(zoneLog.events, (std::vector<std::string>{"Enter:Ball"}));
    ball.GetComponent<Collider>()->SetEnabled(false);
    Step(2);
    EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"Enter:Ball", "Exit:Ball"}));

    // A destroyed body has no collider left to report: the trigger forgets it quietly.
    ball.GetComponent<Collider>()->SetEnabled(true);
    Step(2);
    world->Destroy(ball);
    Step(3);
    // Enabling the collider again counts as a new entry, hence the second Enter. No Exit follows
    // it, although the ball is gone.
    EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"Enter:Ball", "Exit:Ball", "Enter:Ball"}));
}

TEST_F(ContactTest, MoverEntersATrigger) {
    SceneObject& zone = Box("Zone", Vec3(0, 1, 3), Vec3(2, 2, 2));
    zone.GetComponent<Collider>()->isTrigger = true;
    auto& zoneLog = zone.AddComponent<TestContactRecorder>();
    Floor();
    CharacterMover& mover = Mover(Vec3(0, 0, 0));
    // 80 steps at 4 units per second cover 6.4 units, while the zone ends at z = 4.
    Walk(mover, Vec3(0, 0, 4), 80);  // through the zone and out the far side
    EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"Enter:Mover", "Exit:Mover"}));
}

TEST_F(ContactTest, CollisionReportsRelativeSpeedAndContactPointsToBothObjects) {
    SceneObject& floor = Floor();
    auto& floorLog = floor.AddComponent<TestContactRecorder>();
    SceneObject& ball = Ball("Ball", Vec3(0, 5.5f, 0));
    auto& ballLog = ball.AddComponent<TestContactRecorder>();

    // The fall takes about 1 s of these 2 s, so the rest of the steps would reveal repeated events
    // from a ball lying still.
    Step(100);
    ASSERT_EQ(ballLog.events, (std::vector<std::string>{"Collide:Floor"}));
    ASSERT_EQ(floorLog.events, (std::vector<std::string>{"Collide:Ball"}));
    // Falling 5 units under gravity: about sqrt(2 g h) = 9.9 units per second, downwards.
    const CollisionInfo& hit = ballLog.last;
    // The ball's radius is 0.5, so from 5.5 it drops 5 units before touching. The tolerance leaves
    // room for stepwise integration, where speed changes by about 0.2 a step.
    EXPECT_NEAR(hit.relativeVelocity.y, -std::sqrt(2.f * 9.81f * 5.f), 0.6f);
    EXPECT_NEAR(glm::length(floorLog.last.relativeVelocity), glm::length(hit.relativeVelocity),
                1e-4f);
    // Each side gets the pair from its own view: collider is the other object's, thisCollider its
    // own.
    EXPECT_EQ(hit.collider.Get(), floor.GetComponent<Collider>());
    EXPECT_EQ(hit.thisCollider.Get(), ball.GetComponent<Collider>());
    // Must hold before contacts[0] is read below.
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].point.y, 0.f, 0.05f);
    EXPECT_NEAR(hit.contacts[0].point.x, 0.f, 0.05f);
    EXPECT_GT(hit.contacts[0].normal.y, 0.99f);  // from the floor toward the ball
    EXPECT_LT(floorLog.last.contacts[0].normal.y, -0.99f);
    // At rest on the floor it stays one collision, not one per step.
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

// Both recorders sit on the same floor object, so the only difference between them is the enabled
// flag.
TEST_F(ContactTest, CallbacksGoOnlyToEnabledComponents) {
    SceneObject& floor = Floor();
    auto& muted = floor.AddComponent<TestContactRecorder>();
    muted.SetEnabled(false);
    auto& heard = floor.AddComponent<TestContactRecorder>();
    Ball("Ball", Vec3(0, 1, 0));
    Step(50);
    EXPECT_TRUE(muted.events.empty());
    EXPECT_EQ(heard.events, (std::vector<std::string>{"Collide:Ball"}));
}

}  // namespace
}  // namespace waymark::test

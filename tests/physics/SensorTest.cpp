/*
 * Checks the interaction sensors in two ways: by handing their callbacks colliders and collisions
 * built by hand, and by stepping a scene until the engine raises the events. A test wires a
 * sensor's event lists to one recorder, lets the sensor run and counts the recorded operations.
 * The list of calls is static and shared, so it is cleared around each test and before each case
 * of a table, or the counts would add up. The distance and speed sensors compare one frame with
 * the next, so for them the number and order of steps is part of the test.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "support/TestRecorder.h"
#include "support/Wiring.h"
#include "waymark/events/EventList.h"
#include "waymark/game/interaction/DistanceCheck.h"
#include "waymark/game/interaction/HitDetection.h"
#include "waymark/game/interaction/SpeedCheck.h"
#include "waymark/game/interaction/Trigger.h"
#include "waymark/game/interaction/collisionContact.h"

namespace waymark::test {
namespace {

using game::collisionContact;
using game::DistanceCheck;
using game::HitDetection;
using game::SpeedCheck;
using game::Trigger;

// Each sensor's two lists call the recorder's _A and _B; the tests count the calls.
class SensorTest : public PhysicsFixture {
protected:
    // The recorder is a reference and has to be bound here. That works because the base fixture,
    // which creates the object, is fully constructed before this initialiser runs.
    SensorTest() : recorder(Create("Counter").AddComponent<TestRecorder>()) {
        TestRecorder::Clear();
    }
    ~SensorTest() override { TestRecorder::Clear(); }
    void Wire(EventList& list, const char* op) { test::Wire(list, recorder, op); }
    // Counts the calls since the last clear; each matching record adds 1, and other operations
    // leave the result alone.
    static int Count(const char* op) {
        int n = 0;
        for (const auto& c : TestRecorder::Calls())
            n += c.operation == op;
        return n;
    }
    static int A() { return Count("_A"); }
    static int B() { return Count("_B"); }
    TestRecorder& recorder;
};

TEST_F(SensorTest, TriggerCountsListedTagsOncePerEntryAndAlwaysRecordsTheCollider) {
    SceneObject& player = Box("Player", Vec3(0, 0, 10), Vec3(1));
    player.SetTag("Player");
    SceneObject& crate = Box("Crate", Vec3(0, 0, 20), Vec3(1));
    struct Case {
        std::vector<std::string> tags;
        SceneObject* other;
        int raises;
    };
    // An empty list accepts any collider. Otherwise each entry equal to the tag raises once, so a
    // tag listed twice gives 2 calls and a list without it gives none.
    const Case cases[] = {
        {{}, &crate, 1},
        {{"Player"}, &player, 1},
        {{"Player", "Player"}, &player, 2},
        {{"Player"}, &crate, 0},
        {{"Crate", "Player"}, &player, 1},
        {{"player"}, &player, 0},  // exact, case-sensitive
    };
    for (const Case& c : cases) {
        auto& t = Create("Zone").AddComponent<Trigger>();
        t.targetTag = c.tags;
        Wire(t.OnEnter, "_A");
        Wire(t.OnExit, "_B");
        TestRecorder::Clear();
        Collider& other = *c.other->GetComponent<Collider>();
        t.OnTriggerEnter(other);
        EXPECT_EQ(A(), c.raises) << c.other->name() << " " << c.tags.size();
        EXPECT_EQ(t.OtherCollider.Get(), &other);
        // Cleared so that the check after the exit cannot pass on the value the enter left behind.
        t.OtherCollider.Reset();
        t.OnTriggerExit(other);
        EXPECT_EQ(B(), c.raises);
        EXPECT_EQ(t.OtherCollider.Get(), &other);
    }
}

TEST_F(SensorTest, TriggerVolumeRaisesEnterAndExitForAFallingPlayer) {
    SceneObject& zone = Box("Zone", Vec3(0, 5, 0), Vec3(4, 1, 4));
    zone.GetComponent<Collider>()->isTrigger = true;
    auto& t = zone.AddComponent<Trigger>();
    t.targetTag = {"Player"};
    Wire(t.OnEnter, "_A");
    Wire(t.OnExit, "_B");
    // The zone spans y 4.5 to 5.5. With radius 0.25 the ball touches it after falling 0.75 and is
    // out below after 2.25; there is no floor, so it passes through once.
    Ball("Player", Vec3(0, 6.5f, 0), 0.25f).SetTag("Player");
    Step(25);  // inside the zone
    EXPECT_EQ(A(), 1);
    EXPECT_EQ(B(), 0);
    Step(60);
    EXPECT_EQ(A(), 1);
    EXPECT_EQ(B(), 1);
}

TEST_F(SensorTest, CollisionContactLogsEveryCollisionAndKeepsCountedOnes) {
    auto& cc = Create("Target").AddComponent<collisionContact>();
    cc.targetTag = "Ball";
    Wire(cc.OnCollision, "_A");
    SceneObject& ball = Create("Ball");
    ball.SetTag("Ball");
    SceneObject& rock = Create("Rock");

    // Each rejected collision fails for one reason only: this one has a contact point but the
    // wrong object, the next has the right tag but no points.
    CollisionInfo untagged;
    untagged.object = &rock;
    untagged.contacts.push_back({Vec3(1, 2, 3)});
    CollisionInfo noPoints;
    noPoints.object = &ball;
    CollisionInfo counted;
    counted.object = &ball;
    counted.relativeVelocity = Vec3(0, -4, 0);
    counted.contacts.push_back({Vec3(1, 2.5f, -3)});

    cc.OnCollisionEnter(untagged);
    cc.OnCollisionEnter(noPoints);
    EXPECT_EQ(A(), 0);
    EXPECT_TRUE(cc._collision.object.IsUnset());
    cc.OnCollisionEnter(counted);
    EXPECT_EQ(A(), 1);
    EXPECT_EQ(cc._collision.object.Get(), &ball);
    EXPECT_EQ(cc._collision.relativeVelocity, Vec3(0, -4, 0));
    // Every call writes the first line, even a rejected one. Only the counted collision adds its
    // contact point, with two decimals.
    EXPECT_EQ(Infos(), (std::vector<std::string>{"COLLISION?", "COLLISION?", "COLLISION?",
                                                 "(1.00, 2.50, -3.00)"}));
}

TEST_F(SensorTest, CollisionContactOnAFloorHitByABall) {
    SceneObject& floor = Floor();
    auto& cc = floor.AddComponent<collisionContact>();
    cc.targetTag = "Ball";
    Wire(cc.OnCollision, "_A");
    Ball("Ball", Vec3(2, 1, 0)).SetTag("Ball");
    Step(50);
    // The ball falls half a unit and then stays on the floor for the rest of the steps, which must
    // not raise again.
    EXPECT_EQ(A(), 1);
    ASSERT_FALSE(cc._collision.contacts.empty());
    EXPECT_NEAR(cc._collision.contacts[0].point.x, 2.f, 0.05f);
    // One line for the collision and one for its point, so exactly one collision arrived.
    EXPECT_EQ(log.Count(LogLevel::Info), 2u);
}

TEST_F(SensorTest, HitDetectionNeedsMoreThanTheThreshold) {
    SceneObject& a = Create("A");
    a.SetTag("A");
    struct Case {
        std::vector<std::string> tags;
        float speed;
        int raises;
    };
    const Case cases[] = {
        {{}, 10.f, 0},          {{}, 10.5f, 1},    {{"A"}, 10.5f, 1},
        {{"A", "A"}, 10.5f, 2}, {{"B"}, 10.5f, 0}, {{"A"}, 9.f, 0},
    };
    for (const Case& c : cases) {
        auto& h = Create("Crate").AddComponent<HitDetection>();
        EXPECT_EQ(h.collisionForceThreshold, 10.f);
        h.targetTag = c.tags;
        Wire(h.OnHit, "_A");
        TestRecorder::Clear();
        CollisionInfo info;
        info.object = &a;
        // The direction has length 1, as 0.36 + 0.64 = 1, so the relative speed equals the case's
        // speed. A speed of 10 is not above the threshold of 10 and raises nothing.
        info.relativeVelocity = Vec3(0, 0.6f, 0.8f) * c.speed;
        h.OnCollisionEnter(info);
        EXPECT_EQ(A(), c.raises) << c.speed << " " << c.tags.size();
    }
}

TEST_F(SensorTest, DistanceCheckCountsTheRadiusAsInside) {
    SceneObject& target = Create("Target");
    target.transform().SetPosition(Vec3(3, 4, 0));  // exactly 5 away
    auto& d = Create("Sensor").AddComponent<DistanceCheck>();
    d.target = &target;
    Wire(d.onEnterDistance, "_A");
    Wire(d.onOutOfDistance, "_B");
    // The target is in range from the start, and the first step already raises the enter event.
    // The three steps after it raise nothing, because only a change of state does.
    Step();
    EXPECT_EQ(A(), 1);
    EXPECT_FLOAT_EQ(d.distance, 5.f);
    Step(3);
    EXPECT_EQ(A(), 1);
    target.transform().SetPosition(Vec3(0, 6, 0));
    Step();
    EXPECT_EQ(B(), 1);
    EXPECT_EQ(Infos(), (std::vector<std::string>{"onEnterDistance", "onOutOfDistance"}));

    world->Destroy(target);
    Step(2);  // a destroyed target is simply not watched
    // The last measured distance stays as it was before the target was destroyed.
    EXPECT_FLOAT_EQ(d.distance, 6.f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SensorTest, DistanceCheckStartingOutsideRaisesNothing) {
    SceneObject& target = Create("Target");
    target.transform().SetPosition(Vec3(0, 0, 9));
    auto& d = Create("Sensor").AddComponent<DistanceCheck>();
    d.target = &target;
    Wire(d.onOutOfDistance, "_B");
    Step(3);
    EXPECT_EQ(B(), 0);
    // Only the exit list is wired, but raising either event writes a line, so an empty log rules
    // out both.
    EXPECT_TRUE(Infos().empty());
}

TEST_F(SensorTest, SpeedCheckChangesStateOnlyOnStrictCrossings) {
    // Quarter-second frames and moves in quarters keep every speed exact.
    constexpr float dt = 0.25f;
    SceneObject& o = Create("Cart");
    auto& s = o.AddComponent<SpeedCheck>();
    s.maxSpeed = 3.f;
    Wire(s.OnMoreThanMaxSpeed, "_A");
    Wire(s.OnLessThanMaxSpeed, "_B");
    // Moves the cart first, so that the step sees the whole move in its own frame: speed 10 is 2.5
    // units in 0.25 s.
    auto frameAt = [&](float speed) {
        o.transform().Translate(Vec3(speed * dt, 0, 0));
        Step(1, dt);
    };
    frameAt(10.f);  // starts; unarmed for 0.2 s
    frameAt(10.f);
    EXPECT_EQ(A(), 0);
    frameAt(3.f);  // exactly the limit: stays below
    EXPECT_TRUE(s.isArmed);
    EXPECT_FLOAT_EQ(s.currentSpeed, 3.f);
    EXPECT_EQ(A(), 0);
    frameAt(3.5f);
    EXPECT_EQ(A(), 1);
    frameAt(5.f);
    frameAt(3.f);  // exactly the limit: stays above
    EXPECT_EQ(A(), 1);
    EXPECT_EQ(B(), 0);
    // Falling below 3 raises the other list once; the frame at exactly 3 had left the state above
    // the limit.
    frameAt(1.f);
    EXPECT_EQ(B(), 1);

    // A paused frame has no speed: nothing is measured or raised, even if the object is moved.
    world->time().timeScale = 0.f;
    frameAt(40.f);
    EXPECT_FLOAT_EQ(s.currentSpeed, 1.f);
    EXPECT_EQ(A(), 1);
    world->time().timeScale = 1.f;
    // The cart moved 10 units during the pause. If that counted here, the speed would be 40 and _A
    // would be raised again, so the sensor has to follow the position even while paused.
    frameAt(0.f);
    EXPECT_FLOAT_EQ(s.currentSpeed, 0.f);
    EXPECT_EQ(A(), 1);
}

}  // namespace
}  // namespace waymark::test

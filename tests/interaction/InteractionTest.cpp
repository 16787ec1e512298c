/*
 * Tests the interaction components together: focus and use, taps, doors, picking up objects and
 * carrying tools. The levels are JSON strings whose event lists call TestTrace, so the order in
 * which several components raise their events can be compared as one string. A first Step lets the
 * components start and find their partners; then a test moves the eye, sends input or calls an
 * operation, and steps again. The trace and RaycastShoot::HitInfo are static and outlive a world,
 * so loops that build a new world per case have to reset what they read.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/game/interaction/DoorSystem.h"
#include "waymark/game/interaction/IntractManager.h"
#include "waymark/game/interaction/IntractableObject.h"
#include "waymark/game/interaction/PickableObject.h"
#include "waymark/game/interaction/PickupManager.h"
#include "waymark/game/interaction/RaycastLookIntracter.h"
#include "waymark/game/interaction/RaycastMouseIntracter.h"
#include "waymark/game/interaction/RaycastShoot.h"
#include "waymark/game/interaction/ToolPickup.h"
#include "waymark/game/interaction/TouchRaycastShoot.h"
#include "waymark/input/InputSystem.h"
#include "waymark/physics/Collider.h"
#include "waymark/physics/PhysicsBody.h"
#include "waymark/render/Camera.h"

namespace waymark::test {
namespace {

using namespace game;

// Appends the text it is called with to one shared trace, so tests can check the order in
// which lists of different components were raised.
class TestTrace : public Component {
public:
    void _Note(std::string text) {
        if (!trace.empty()) trace += ' ';
        trace += text;
    }
    // Static, so it survives a change of world. The fixture empties it between tests; within a
    // test that is left to the test itself.
    static inline std::string trace;
};

// Registering the type and its operation is what lets the JSON levels name them as the target of
// an event list.
WAYMARK_COMPONENT(TestTrace, "TestTrace") {
    type.Summary("Test helper: records the texts it is called with.");
    type.Operation<&TestTrace::_Note>("_Note").Doc("Appends the text to the trace.");
}

// Builds one entry of an event list that writes the text to the trace. The text goes into the JSON
// unescaped, so it must hold no quotes or backslashes, and the level needs an object named Trace
// with a TestTrace.
std::string Note(const char* text) {
    return std::string(
               R"({"target": "Trace", "component": "TestTrace", "operation": "_Note", "argument": ")") +
           text + "\"}";
}

class InteractionTest : public WorldFixture {
protected:
    InteractionTest() { TestTrace::trace.clear(); }
    void Load(const std::string& json) {
        auto errors = LoadLevelSnippet(*world, json);
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    // The reference belongs to the current world. A loop that builds a new world has to fetch it
    // again.
    template <class T>
    T& Get(const char* path) {
        SceneObject* o = world->FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return *o->GetComponent<T>();
    }
    SceneObject& Obj(const char* path) { return *world->FindObject(path); }

    // A manager, an eye with a look ray 5 long, and two usable boxes A (at x -2) and B (x +2)
    // 3 ahead; `extra` adds fields to both objects' IntractableObject.
    void UseScene(const std::string& extra = "") {
        // From the eye at the origin both box centres are sqrt(2 * 2 + 3 * 3), about 3.6, away and
        // so within the ray's length of 5.
        auto usable = [&](const char* name, float x) {
            return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) +
                   R"(, 0, 3], "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                {"type": "IntractableObject", "isIntractable": true)" +
                   extra + R"(, "OnHighlightOn": [)" + Note((std::string(name) + ".on").c_str()) +
                   R"(], "OnHighlightOff": [)" + Note((std::string(name) + ".off").c_str()) +
                   R"(], "OnObjectIntract": [)" + Note((std::string(name) + ".use").c_str()) +
                   "]}]}";
        };
        Load(R"({"objects": [
            {"name": "Trace", "components": [{"type": "TestTrace"}]},
            {"name": "Manager", "components": [{"type": "IntractManager",
              "OnEnterZoneEvent": [)" +
             Note("enter") + R"(], "OnExitZoneEvent": [)" + Note("exit") + R"(]}]},
            {"name": "Eye", "components": [{"type": "RaycastLookIntracter", "RayRadius": 5,
              "Mask": ["Default"], "shootPoint": "Eye"}]},)" +
             usable("A", -2) + "," + usable("B", 2) + "]}");
    }
    // Turns the eye towards a point on the line z 3 where the boxes stand. LookAt(20) hits
    // nothing: that ray passes x 2 at z 0.3, well in front of B, which begins at z 2.5.
    void LookAt(float x) { Obj("Eye").transform().LookAt(Vec3(x, 0, 3)); }
};

TEST_F(InteractionTest, FocusMovesFromAToBOverTwoFramesExitBeforeEnter) {
    UseScene();
    LookAt(-2);
    Step();
    EXPECT_EQ(TestTrace::trace, "exit enter A.on");  // exit once before the first frame
    TestTrace::trace.clear();
    LookAt(2);
    // B is already under the ray in this frame, but the frame is spent on letting go of A. For its
    // length nothing is in focus.
    Step();
    EXPECT_EQ(TestTrace::trace, "exit A.off");
    EXPECT_FALSE(Get<IntractManager>("Manager").canIntract);
    Step();
    EXPECT_EQ(TestTrace::trace, "exit A.off enter B.on");
    EXPECT_EQ(Get<IntractManager>("Manager").currentObject.Get(), &Get<IntractableObject>("B"));
    LookAt(20);  // nothing there: focus lost, currentObject kept
    Step();
    EXPECT_FALSE(Get<IntractManager>("Manager").canIntract);
    EXPECT_EQ(Get<IntractManager>("Manager").currentObject.Get(), &Get<IntractableObject>("B"));
}

TEST_F(InteractionTest, UseRequestsWithAndWithoutUnFocusOnIntract) {
    struct Case {
        bool unFocus;
        // The whole trace after the three requests, so an extra or missing event fails as well.
        const char* trace;  // after three use requests while looking at A
        bool canIntract;
    };
    const Case cases[] = {
        {false, "A.use A.use A.use", true},
        // One use closes the zone; the ray still counts A as focused, so no new enter.
        {true, "A.use exit", false},
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>();
        scene = &world->CreateScene("Test");
        UseScene(c.unFocus ? R"(, "UnFocusOnIntract": true)" : "");
        LookAt(-2);
        Step();
        TestTrace::trace.clear();
        auto& manager = Get<IntractManager>("Manager");
        // With UnFocusOnIntract the first request clears canIntract, and the second and third then
        // find nothing to use.
        for (int i = 0; i < 3; ++i) {
            manager._Intract();
            Step();
        }
        EXPECT_EQ(TestTrace::trace, c.trace) << c.unFocus;
        EXPECT_EQ(manager.canIntract, c.canIntract);
        if (c.unFocus) {  // away and back gives the zone again
            LookAt(20);
            Step();
            LookAt(-2);
            Step();
            // The first use gives "A.use exit". Looking away adds "exit A.off", with exit raised
            // again although the zone was already closed, and looking back adds "enter A.on".
            EXPECT_EQ(TestTrace::trace, "A.use exit exit A.off enter A.on");
        }
    }
}

TEST_F(InteractionTest, ALookRayAtExactlyItsLengthDoesNotFocus) {
    UseScene();
    // The box is 1 deep and centred on z 3, so its near face is at z 2.5. From z -2.5 that is
    // exactly 5; from -2.4 further down it is 4.9, and the ray reaches it.
    Obj("Eye").transform().SetPosition(Vec3(-2, 0, -2.5f));  // A's near face is 5 away
    LookAt(-2);
    // Identity looks exactly along +z, so no rounding in the LookAt result can tilt the ray and
    // change the distance.
    Obj("Eye").transform().SetRotation(math::Identity());
    Step();
    EXPECT_FALSE(Get<IntractManager>("Manager").canIntract);
    Obj("Eye").transform().SetPosition(Vec3(-2, 0, -2.4f));
    Step();
    EXPECT_TRUE(Get<IntractManager>("Manager").canIntract);
}

TEST_F(InteractionTest, ADestroyedOrHiddenFocusedObjectIsLetGoOf) {
    for (bool destroy : {true, false}) {
        world = std::make_unique<World>();
        scene = &world->CreateScene("Test");
        UseScene();
        LookAt(-2);
        Step();
        auto& manager = Get<IntractManager>("Manager");
        ASSERT_TRUE(manager.canIntract);
        SceneObject& a = Obj("A");
        if (destroy)
            world->Destroy(a);
        else
            a.SetActive(false);
        Step();
        EXPECT_FALSE(manager.canIntract) << destroy;
        // Differs from merely looking away, which keeps currentObject: here the object is gone or
        // inactive, so the manager must not hold on to it.
        EXPECT_EQ(manager.currentObject.Get(), nullptr);
        manager._Intract();  // nothing to use
        LookAt(2);
        Step(2);
        EXPECT_TRUE(manager.canIntract) << "focus works again";
        EXPECT_EQ(manager.currentObject.Get(), &Get<IntractableObject>("B"));
    }
}

TEST_F(InteractionTest, ASwitchedOffUsableObjectUnderTheRayStaysQuietUntilSwitchedOn) {
    // Both interacters share the focus bookkeeping; the pointer ray is cast from a main camera on
    // the eye through the middle of the screen, so both rays rest on A.
    for (bool mouse : {false, true}) {
        world = std::make_unique<World>();
        scene = &world->CreateScene("Test");
        TestTrace::trace.clear();
        UseScene(R"(, "enabled": false)");
        LookAt(-2);
        if (mouse) {
            SceneObject& eye = Obj("Eye");
            // Only the pointer ray may be at work in this pass, so that the result does not come
            // from the look ray.
            eye.GetComponent<RaycastLookIntracter>()->SetEnabled(false);
            eye.SetTag("MainCamera");
            Camera& camera = eye.AddComponent<Camera>();
            auto& m = eye.AddComponent<RaycastMouseIntracter>();
            m.mask = LayerMask::Of(0);
            world->EnsureSystem<InputSystem>().SetMousePosition(
                Vec2(camera.pixelWidth() * 0.5f, camera.pixelHeight() * 0.5f));
        }
        Step(4);
        // Four frames with the ray on A must leave no mark, neither an enter nor a repeated exit.
        EXPECT_EQ(TestTrace::trace, "exit") << mouse;  // only the manager's exit before frame 1
        EXPECT_FALSE(Get<IntractManager>("Manager").canIntract);
        // The ray does not move, so focus can only come if the interacter did not count A as
        // focused while it was switched off.
        Get<IntractableObject>("A").SetEnabled(true);
        Step(3);
        EXPECT_EQ(TestTrace::trace, "exit enter A.on") << mouse;
        EXPECT_TRUE(Get<IntractManager>("Manager").canIntract);
    }
}

TEST_F(InteractionTest, TapTimingAgainstMaxTapDuration) {
    struct Case {
        int heldFrames;  // of 0.02 s
        float maxTap;
        bool shoots;
    };
    // The frames last 0.02 s: 5 are 0.1 s and 10 are exactly the limit of 0.2 s, which still
    // counts as a tap. 11 frames are 0.22 s and too long, as are 3 frames, 0.06 s, against 0.05.
    const Case cases[] = {{5, 0.2f, true}, {10, 0.2f, true}, {11, 0.2f, false}, {3, 0.05f, false}};
    for (const Case& c : cases) {
        // The static HitInfo would carry the hit of one case into the next, and the last check
        // reads it, so it is emptied along with the change of world.
        world = std::make_unique<World>();
        scene = &world->CreateScene("Test");
        *RaycastShoot::HitInfo = RayHit{};
        Load(R"({"objects": [
            {"name": "Trace", "components": [{"type": "TestTrace"}]},
            {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
            {"name": "Taps", "components": [{"type": "TouchRaycastShoot", "RayRadius": 20,
              "Mask": ["Default"], "maxTapDuration": )" +
             std::to_string(c.maxTap) + R"(, "OnRayShoot": [)" + Note("shot") + R"(]}]},
            {"name": "Target", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "size": [4, 4, 1]},
              {"type": "RaycastReceiver", "customEvent": [)" +
             Note("received") + "]}]}]}");
        TestTrace::trace.clear();
        Get<TouchRaycastShoot>("Taps").SetState(true);
        auto& input = world->EnsureSystem<InputSystem>();
        // The camera stands at the origin and Target is straight ahead of it, so a tap in the
        // middle of the screen hits.
        Vec2 centre = input.screenSize() * 0.5f;
        Step();
        input.TouchDown(1, centre);
        Step(c.heldFrames);
        input.TouchUp(1, centre);
        Step(2);
        // The receiver on the object that was hit is told before the shooter raises its own list.
        // A press that is too long must raise neither.
        EXPECT_EQ(TestTrace::trace, c.shoots ? "received shot" : "") << c.heldFrames;
        EXPECT_EQ(RaycastShoot::HitInfo->object() == &Obj("Target"), c.shoots);
    }
}

// The sign of the target angle follows the player's place along the closed door's own forward
// direction, and a player exactly in its plane counts as in front. With yaw 90 forward is +x, so a
// player at x 3 gives +90 and one at x -3 gives -90.
TEST_F(InteractionTest, DoorOpensAwayFromTheSideItIsOpenedFrom) {
    struct Case {
        Vec3 player;
        float yaw;  // of the closed door
        float target;
    };
    const Case cases[] = {
        {Vec3(0, 0, 3), 0, 90},      // in front (+z forward)
        {Vec3(0, 0, -3), 0, -90},    // behind
        {Vec3(3, 0, 0), 0, 90},      // in the door's plane
        {Vec3(3, 0, 0.5f), 90, 90},  // a door turned to face +x
        {Vec3(-3, 0, 0.5f), 90, -90},
    };
    for (const Case& c : cases) {
        world = std::make_unique<World>();
        scene = &world->CreateScene("Test");
        Load(R"({"objects": [
            {"name": "Trace", "components": [{"type": "TestTrace"}]},
            {"name": "Player", "tag": "Player"},
            {"name": "Door", "rotation": [0, )" +
             std::to_string(c.yaw) + R"(, 0], "components": [{"type": "DoorSystem", "smooth": 100,
              "OnDoorOpen": [)" +
             Note("OnDoorOpen") + R"(], "OnDoorClose": [)" + Note("OnDoorClose") + "]}]}]}");
        Obj("Player").transform().SetPosition(c.player);
        Step();
        TestTrace::trace.clear();
        auto& door = Get<DoorSystem>("Door");
        door.Open();
        float expected = c.target;
        EXPECT_EQ(door.targetAngle(), expected);
        // One frame is enough: smooth 100 times 0.02 s is 2, more than the whole way.
        Step();
        // The angle is read in the range 0 to 360, so yaw 0 with a target of -90 is expected as
        // 270.
        EXPECT_NEAR(Obj("Door").transform().eulerAngles().y, math::WrapAngle360(c.yaw + expected),
                    0.1f);
        door.Close();
        Step();
        EXPECT_EQ(door.targetAngle(), 0);
        // Fixes which list comes first over Open() followed by Close(): OnDoorClose, then
        // OnDoorOpen.
        EXPECT_EQ(TestTrace::trace, "OnDoorClose OnDoorOpen");
        // Wrapping to the range around zero lets a reading such as 359.95 count as -0.05, close to
        // shut.
        EXPECT_NEAR(math::WrapAngle180(Obj("Door").transform().eulerAngles().y - c.yaw), 0, 0.1f);
    }
}

TEST_F(InteractionTest, DoorLocksByNumberAndEasesInGameTime) {
    Load(R"({"objects": [
        {"name": "Trace", "components": [{"type": "TestTrace"}]},
        {"name": "Player", "tag": "Player", "position": [0, 0, 2]},
        {"name": "Door", "components": [{"type": "DoorSystem", "DoorID": 3, "isLocked": true, "smooth": 2,
          "OnDoorLocked": [)" +
         Note("locked") + R"(], "OnDoorUnLocked": [)" + Note("unlocked") + "]}]}]}");
    Step();
    auto& door = Get<DoorSystem>("Door");
    door.Open();
    // A second try at a locked door raises the locked event again.
    door.Open();
    // The door has DoorID 3, so the number 4 must leave it locked.
    door._Unlock(4);
    door._lock(3);  // raises nothing
    EXPECT_EQ(TestTrace::trace, "locked locked");
    EXPECT_FALSE(door.isOpen());
    door._Unlock(3);
    EXPECT_FALSE(door.isLocked);
    door.Open();
    EXPECT_EQ(door.targetAngle(), 90);
    // smooth 2 and frames of 0.1 s: each frame closes 20 % of the way.
    Step(1, 0.1f);
    // 20 % of the 90 degrees is 18.
    EXPECT_NEAR(math::Angle(Obj("Door").transform().rotation(), math::Identity()), 18.f, 1.0f);
    world->time().timeScale = 0.f;
    // With the time scale at 0 the door must hold this half-open turn for ten frames, although its
    // target is still 90.
    Quat held = Obj("Door").transform().rotation();
    Step(10, 0.1f);
    EXPECT_NEAR(math::Angle(Obj("Door").transform().rotation(), held), 0.f, 1e-3f);
    EXPECT_EQ(TestTrace::trace, "locked locked unlocked");
}

TEST_F(InteractionTest, PickupRestoresTheOwnScaleOnDrop) {
    struct Case {
        Vec3 scale;
        Vec3 holdScale;
    };
    // The third case is the one where the hold point's own scale shows: 0.5 held under a scale of
    // 2 must come out as 1.
    const Case cases[] = {{Vec3(0.5f), Vec3(1)}, {Vec3(1, 2, 1), Vec3(1)}, {Vec3(0.5f), Vec3(2)}};
    for (const Case& c : cases) {
        world = std::make_unique<World>();
        scene = &world->CreateScene("Test");
        Load(R"({"objects": [
            {"name": "Trace", "components": [{"type": "TestTrace"}]},
            {"name": "Hands", "components": [{"type": "PickupManager", "OnPickAnyObj": [)" +
             Note("any.pick") + R"(], "OnDropAnyObj": [)" + Note("any.drop") + R"(]}]},
            {"name": "Hold", "position": [0, 2, 1]},
            {"name": "Box", "position": [3, 0.5, 0], "components": [{"type": "BoxCollider"}, {"type": "PhysicsBody"},
              {"type": "PickableObject", "PickTransform": "Hold", "OnPickThisObject": [)" +
             Note("pick") + R"(], "OnDropThisObject": [)" + Note("drop") + "]}]}]}");
        SceneObject& box = Obj("Box");
        box.transform().SetLocalScale(c.scale);
        Obj("Hold").transform().SetLocalScale(c.holdScale);
        Step();
        box.GetComponent<PickableObject>()->originalScale = c.scale;  // as if set in the level
        box.GetComponent<PickableObject>()->_PickThisObject();
        EXPECT_EQ(box.transform().parent(), &Obj("Hold").transform());
        // In the hand the local scale is 1 whatever the object's own scale is, so its size there
        // is set by the hold point.
        EXPECT_EQ(box.transform().localScale(), Vec3(1));
        // A held box must neither collide nor be moved by physics. Both settings are checked again
        // after the drop, when they have to be back.
        EXPECT_FALSE(box.GetComponent<Collider>()->enabled());
        EXPECT_TRUE(box.GetComponent<PhysicsBody>()->isKinematic);
        Step(5);
        // Taken after five frames in the hand; the drop itself must not shift the box from here.
        Vec3 held = box.transform().position();
        Get<PickupManager>("Hands").Drop();
        EXPECT_EQ(box.transform().parent(), nullptr);
        Vec3 lossy = box.transform().lossyScale();
        // The scale after the drop is the object's own times that of the hold point, axis by axis:
        // a box of (1, 2, 1) from a hold point of scale 1 ends at (1, 2, 1) again.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(lossy[i], c.scale[i] * c.holdScale[i], 1e-4f);
        EXPECT_NEAR(glm::length(box.transform().position() - held), 0, 1e-4f);
        EXPECT_TRUE(box.GetComponent<Collider>()->enabled());
        EXPECT_FALSE(box.GetComponent<PhysicsBody>()->isKinematic);
        // The manager's list encloses the object's: it is first on picking and last on dropping.
        EXPECT_EQ(TestTrace::trace, "any.pick pick drop any.drop");
        // 25 frames are half a second, and from the hold point at y 2 the box has room to fall.
        Step(25);
        EXPECT_LT(box.transform().position().y, held.y - 0.5f) << "falls once dropped";
        TestTrace::trace.clear();
    }
}

TEST_F(InteractionTest, ToolSpringSpeedGrowsWithTheSquareOfTheDistance) {
    struct Case {
        float spring, distance, speed;
    };
    // The expected speed is spring * distance * distance: 10 * 0.5 * 0.5 = 2.5, and at half the
    // distance a quarter of it, 0.625.
    const Case cases[] = {{10, 0.5f, 2.5f}, {10, 0.25f, 0.625f}, {4, 0.5f, 1.0f}};
    for (const Case& c : cases) {
        world = std::make_unique<World>();
        scene = &world->CreateScene("Test");
        Load(R"({"objects": [
            {"name": "Carrier", "components": [{"type": "ToolPickup", "PickupPoint": "Point", "SpringForce": )" +
             std::to_string(c.spring) + R"(}]},
            {"name": "Point", "position": [0, 5, 0]},
            {"name": "Wrench", "tag": "Tool", "position": [0, 5, 3], "components": [{"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}, {"type": "PhysicsBody"}]}]})");
        Step();
        // ToolPickup takes its tool from the last ray hit, which is filled in here without casting
        // a ray.
        RaycastShoot::HitInfo->collider = Obj("Wrench").GetComponent<Collider>();
        auto& tool = Get<ToolPickup>("Carrier");
        tool._Toggle();
        ASSERT_EQ(tool.heldTool(), &Obj("Wrench"));
        // Taking the tool moves it straight onto the pickup point, from z 3 to z 0.
        EXPECT_EQ(Obj("Wrench").transform().position(), Vec3(0, 5, 0));
        // Moved back along z alone, so the pull towards the point must be purely +z.
        Obj("Wrench").transform().SetPosition(Vec3(0, 5, -c.distance));
        // Called directly and not through Step, so that physics cannot change the velocity before
        // it is read.
        tool.FixedUpdate();
        Vec3 v = Obj("Wrench").GetComponent<PhysicsBody>()->velocity();
        EXPECT_NEAR(v.z, c.speed, 1e-4f);
        EXPECT_NEAR(v.x, 0, 1e-4f);
        tool._Toggle();  // the same tool again: kept
        EXPECT_TRUE(tool.hasTool);
    }
}

}  // namespace
}  // namespace waymark::test

namespace waymark::test {
namespace {

TEST_F(InteractionTest, ASecondPickupDropsTheFirstAndRemoveRaisesOnlyTheManagersList) {
    Load(R"({"objects": [
        {"name": "Trace", "components": [{"type": "TestTrace"}]},
        {"name": "Hands", "components": [{"type": "PickupManager", "OnDropAnyObj": [)" +
         Note("any.drop") + R"(]}]},
        {"name": "Hold", "position": [0, 2, 1]},
        {"name": "A", "position": [3, 0.5, 0], "components": [{"type": "BoxCollider"}, {"type": "PhysicsBody"},
          {"type": "PickableObject", "PickTransform": "Hold", "OnDropThisObject": [)" +
         Note("A.drop") + R"(]}]},
        {"name": "B", "position": [-3, 0.5, 0], "components": [{"type": "BoxCollider"}, {"type": "PhysicsBody"},
          {"type": "PickableObject", "PickTransform": "Hold", "OnDropThisObject": [)" +
         Note("B.drop") + "]}]}]}");
    Step();
    Obj("A").GetComponent<PickableObject>()->_PickThisObject();
    // The hand still holds A here, so this pick has to drop it first. B's own drop event must not
    // appear.
    Obj("B").GetComponent<PickableObject>()->_PickThisObject();
    EXPECT_EQ(TestTrace::trace, "A.drop any.drop");
    EXPECT_EQ(Obj("A").transform().parent(), nullptr);
    EXPECT_TRUE(Obj("A").GetComponent<Collider>()->enabled());
    auto& hands = Get<PickupManager>("Hands");
    // Picking put B under Hold, hence the longer path.
    EXPECT_EQ(hands.heldObject(), Obj("Hold/B").GetComponent<PickableObject>());
    // Raises only the manager's list: the trace below gains a single any.drop and no B.drop.
    hands.RemoveObject();
    hands.RemoveObject();  // empty-handed: ignored
    // The hand is empty after RemoveObject(), so this must raise nothing either.
    hands.Drop();
    Step();
    EXPECT_EQ(TestTrace::trace, "A.drop any.drop any.drop");
    EXPECT_EQ(world->FindObject("Hold/B"), nullptr);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(InteractionTest, AHoldPointInsideThePickedObjectRefusesThePickAndKeepsTheHand) {
    struct Case {
        const char* pickTransform;
        const char* error;
    };
    // The second hold point is a grandchild of the cup, so looking only at its direct parent would
    // miss the loop.
    const Case cases[] = {
        {"Cup",
         "(Cup) [PickableObject.PickTransform]: is Cup itself: an object cannot be its own parent"},
        {"Cup/Handle/Tip",
         "(Cup) [PickableObject.PickTransform]: is a child of Cup: an object cannot be put under "
         "its "
         "own child"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pickTransform);
        // Ends the old world before the new one is built and before the log and trace are cleared,
        // so nothing from its teardown can reach this case.
        world.reset();
        world = std::make_unique<World>();
        scene = &world->CreateScene("Test");
        log.lines.clear();
        TestTrace::trace.clear();
        Load(R"({"objects": [
            {"name": "Trace", "components": [{"type": "TestTrace"}]},
            {"name": "Hands", "components": [{"type": "PickupManager", "OnPickAnyObj": [)" +
             Note("any.pick") + R"(], "OnDropAnyObj": [)" + Note("any.drop") + R"(]}]},
            {"name": "Hold", "position": [0, 2, 1]},
            {"name": "A", "components": [{"type": "BoxCollider"}, {"type": "PhysicsBody"},
              {"type": "PickableObject", "PickTransform": "Hold"}]},
            {"name": "Cup", "position": [3, 0.5, 0], "components": [{"type": "BoxCollider"},
              {"type": "PhysicsBody"}, {"type": "PickableObject", "PickTransform": ")" +
             std::string(c.pickTransform) + R"(", "OnPickThisObject": [)" + Note("cup.pick") +
             R"(]}]},
            {"name": "Handle", "parent": "Cup", "position": [0.5, 0, 0]},
            {"name": "Tip", "parent": "Cup/Handle"}]})");
        Step();
        // The hand is filled first, to show that a refused pick does not drop what is already
        // held.
        Obj("A").GetComponent<PickableObject>()->_PickThisObject();
        SceneObject& cup = Obj("Cup");
        const Vec3 before = cup.transform().position();
        cup.GetComponent<PickableObject>()->_PickThisObject();
        EXPECT_EQ(cup.transform().position(), before);
        Step();
        // The exact list also shows that the refusal is reported once and brings no follow-up
        // errors.
        EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
        EXPECT_EQ(TestTrace::trace, "any.pick") << "only A's pick raised anything";
        // Nothing half-done: A is still in the hand, the cup where it was, still solid.
        auto& hands = Get<PickupManager>("Hands");
        EXPECT_EQ(hands.heldObject(), Obj("Hold/A").GetComponent<PickableObject>());
        EXPECT_EQ(cup.transform().parent(), nullptr);
        EXPECT_TRUE(cup.GetComponent<Collider>()->enabled());
    }
}

TEST_F(InteractionTest, MissingPartnersAndReferencesAreConfigurationErrors) {
    Load(R"({"objects": [
        {"name": "Lonely", "components": [{"type": "BoxCollider"}, {"type": "IntractableObject", "isIntractable": true},
          {"type": "PickableObject"}]},
        {"name": "Door", "components": [{"type": "DoorSystem", "smooth": 1}]},
        {"name": "Shooter", "components": [{"type": "RaycastShoot", "RayRadius": 3}, {"type": "RaycastLookIntracter"}]}]})");
    Step();
    // Focus is given directly, without a ray, to an object that found no manager. It must neither
    // fail nor add a line to the list below.
    Obj("Lonely").GetComponent<IntractableObject>()->EnterOnFocus();
    // A missing partner is written once, at start: refused requests add nothing.
    for (int i = 0; i < 2; ++i) {
        Obj("Lonely").GetComponent<PickableObject>()->_PickThisObject();
        Get<DoorSystem>("Door").Open();
    }
    Get<RaycastShoot>("Shooter")._ShootRay();
    // The look interacter runs in these frames as well, and its missing shootPoint must not be
    // written again.
    Step(3);
    // The order counts. RaycastShoot comes last, although it is the Shooter's first component,
    // because its line is written only when _ShootRay() is called.
    const std::vector<std::string> expected = {
        "(Lonely) [IntractableObject.manager]: no active IntractManager in the scene",
        "(Lonely) [PickableObject.pickupManager]: no active PickupManager in the scene",
        "(Lonely) [PickableObject.body]: the object has no PhysicsBody",
        "(Door) [DoorSystem.playerTransform]: no object tagged \"Player\"",
        "(Shooter) [RaycastLookIntracter.shootPoint]: is not set",
        "(Shooter) [RaycastShoot.shootPoint]: is not set",
    };
    EXPECT_EQ(Errors(), expected);
}

TEST_F(InteractionTest, APartnerGoneSinceTheStartIsReportedOnceOnTheNextRequests) {
    Load(R"({"objects": [
        {"name": "Player", "tag": "Player"},
        {"name": "Hands", "components": [{"type": "PickupManager"}]},
        {"name": "Box", "components": [{"type": "BoxCollider"}, {"type": "PhysicsBody"},
          {"type": "PickableObject", "PickTransform": "Hands"}]},
        {"name": "Door", "components": [{"type": "DoorSystem", "smooth": 1}]}]})");
    // Both components find their partners in this step, so nothing is reported at the start and
    // the loss is noticed only later.
    Step();
    world->Destroy(Obj("Player"));
    world->Destroy(Obj("Hands"));
    Step();
    // Three rounds of requests, but only the first may write a line for each component.
    for (int i = 0; i < 3; ++i) {
        Obj("Box").GetComponent<PickableObject>()->_PickThisObject();
        Get<DoorSystem>("Door").Open();
    }
    // Hands was also the box's PickTransform, yet only the manager is named: one line per refused
    // request, not one for each thing that is gone.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "(Box) [PickableObject.pickupManager]: no PickupManager in the scene",
                            "(Door) [DoorSystem.playerTransform]: no object tagged \"Player\""}));
}

}  // namespace
}  // namespace waymark::test

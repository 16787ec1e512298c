/*
 * Drives simulated touches and mouse input through a world and checks which screen elements
 * receive the press and release, and what the touch field, stick, button and knob meter make of
 * them. Input is queued on the InputSystem first and takes effect at the next Step, so the checks
 * on delivered events come after a Step. Recorder components append what they receive to one
 * shared list, which the fixture empties for each test; the game components are instead read
 * through their fields, their getters or the log.
 */
#include <gtest/gtest.h>

#include "support/WorldFixture.h"
#include "waymark/ui/PointerEvent.h"
#include "waymark/game/input/FixedTouchField.h"
#include "waymark/game/input/InputManager.h"
#include "waymark/game/input/joystickThreshold.h"
#include "waymark/input/InputSystem.h"
#include "waymark/ui/OnScreenButton.h"
#include "waymark/ui/OnScreenStick.h"
#include "waymark/ui/PointerSystem.h"
#include "waymark/ui/ScreenRect.h"

namespace waymark::test {
namespace {

// Shared by the recorders of a test, so the order of entries is the order of delivery across
// objects, which a list per recorder could not show.
std::vector<std::string> gPointer;

// Records the pointer events its object receives as "name:down:id" / "name:up:id".
class PointerRecorder : public Component, public PointerListener {
public:
    void OnPointerDown(const PointerEvent& e) override {
        gPointer.push_back(object().name() + ":down:" + std::to_string(e.pointerId));
    }
    void OnPointerUp(const PointerEvent& e) override {
        gPointer.push_back(object().name() + ":up:" + std::to_string(e.pointerId));
    }
};
WAYMARK_COMPONENT(PointerRecorder, "TestPointerRecorder") {}

class PointerTest : public WorldFixture {
protected:
    // The list outlives a single test, so it is cleared here. The world comes from the base
    // fixture, which is constructed first, so it can already be used in this body.
    PointerTest() {
        gPointer.clear();
        input = &world->EnsureSystem<InputSystem>();
    }
    // An element centred at (x, y) of the given size.
    SceneObject& Element(const char* name, Vec2 at, Vec2 size, SceneObject* parent = nullptr,
                         int order = 0) {
        SceneObject& o = Create(name, parent);
        o.transform().SetPosition(Vec3(at, 0.f));
        auto& r = o.AddComponent<ScreenRect>();
        r.size = size;
        r.sortOrder = order;
        return o;
    }
    InputSystem* input = nullptr;
};

TEST_F(PointerTest, PressGoesToTheTopMostElementAndReleaseToTheSameOne) {
    SceneObject& panel = Element("Panel", {100, 100}, {200, 200});
    panel.AddComponent<PointerRecorder>();
    SceneObject& child = Element("Child", {100, 100}, {50, 50}, &panel);
    // Anchored at the panel's centre, where the panel's pivot is.
    child.GetComponent<ScreenRect>()->anchorMin = child.GetComponent<ScreenRect>()->anchorMax =
        Vec2(0.5f);
    child.AddComponent<PointerRecorder>();
    SceneObject& later = Element("Later", {250, 100}, {200, 100});
    later.AddComponent<PointerRecorder>();
    Element("Overlay", {500, 500}, {50, 50}, nullptr, 5).AddComponent<PointerRecorder>();

    // Finger ids and pointer ids differ: fingers 1, 2 and 3 each press after the previous one
    // lifted, and all are reported as pointer 0.
    input->TouchDown(1, {100, 100});  // on the child, over its parent
    Step();
    input->TouchMove(1, {400, 400});  // dragged off: the release still goes to the child
    input->TouchUp(1, {400, 400});
    Step();
    // The child covers 75 to 125 on both axes, so (60, 60) misses it but lies inside the panel's 0
    // to 200. Press and release are queued together here, and both must still arrive.
    input->TouchDown(2, {60, 60});  // on the panel only
    input->TouchUp(2, {60, 60});
    Step(2);
    // The panel spans x 0 to 200 and the later root 150 to 350, so x = 180 is in both. Their sort
    // orders are equal, and the root created later wins.
    input->TouchDown(3, {180, 100});  // where the panel and the later root overlap
    Step();
    input->TouchUp(3, {180, 100});
    Step();
    // This finger is never lifted; its press must add nothing to the list.
    input->TouchDown(4, {1000, 1000});  // on nothing
    Step();
    EXPECT_EQ(gPointer, (std::vector<std::string>{"Child:down:0", "Child:up:0", "Panel:down:0",
                                                  "Panel:up:0", "Later:down:0", "Later:up:0"}));

    // A higher sort order is on top whatever the hierarchy says.
    PointerSystem& ps = world->EnsureSystem<PointerSystem>();
    EXPECT_EQ(&ps.Raycast({500, 500})->object(), world->FindObject("Overlay"));
    // The overlay now shares its centre with the child and wins by sort order 5 against 0.
    world->FindObject("Overlay")->transform().SetPosition(Vec3(100, 100, 0));
    EXPECT_EQ(&ps.Raycast({100, 100})->object(), world->FindObject("Overlay"));
    std::vector<ScreenRect*> all;
    ps.RaycastAll({100, 100}, all);
    // Hits come topmost first: overlay, child, panel. The later root starts at x = 150 and is not
    // hit. The assertion stops the test before the indexing below if the count is wrong.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(&all[1]->object(), &child);
    EXPECT_EQ(&all[2]->object(), &panel);
}

TEST_F(PointerTest, ElementsThatTakeNoPressesAndDisabledElementsAreSkipped) {
    Element("Back", {100, 100}, {100, 100}).AddComponent<PointerRecorder>();
    SceneObject& glass = Element("Glass", {100, 100}, {100, 100});
    // Glass and Hidden cover the same square as Back and were created after it, so either would
    // take the press if it were not skipped.
    glass.GetComponent<ScreenRect>()->raycastTarget = false;
    glass.AddComponent<PointerRecorder>();
    SceneObject& hidden = Element("Hidden", {100, 100}, {100, 100});
    hidden.AddComponent<PointerRecorder>();
    hidden.SetActive(false);
    // The button goes down before the move, yet both fall in one step, and the press is expected
    // at the new position. The mouse reports pointer id -1.
    input->SetMouseButton(MouseButton::Left, true);
    input->MoveMouseTo({100, 100});
    Step();
    input->SetMouseButton(MouseButton::Left, false);
    Step();
    EXPECT_EQ(gPointer, (std::vector<std::string>{"Back:down:-1", "Back:up:-1"}));
}

TEST_F(PointerTest, TouchFieldFollowsTheLastFingerAndAnyLiftReleasesIt) {
    SceneObject& o = Element("LookField", {400, 300}, {800, 600});
    auto& field = o.AddComponent<game::FixedTouchField>();
    input->TouchDown(10, {100, 100});
    Step();
    EXPECT_TRUE(field.Pressed);
    EXPECT_EQ(field.PointerId, 0);
    // The first finger is still down, so the second gets pointer id 1 and replaces the id the
    // field holds.
    input->TouchDown(11, {500, 100});
    Step();
    EXPECT_TRUE(field.Pressed);
    EXPECT_EQ(field.PointerId, 1);
    input->TouchUp(10, {100, 100});
    Step();
    EXPECT_FALSE(field.Pressed) << "lifting either finger releases the field";
    EXPECT_EQ(field.PointerId, 1) << "the id of the last press is kept";
    // One line is logged for each press and none for the release.
    EXPECT_EQ(Infos(), (std::vector<std::string>{"PointerID: 0", "PointerID: 1"}));
}

TEST_F(WorldFixture, JoystickThresholdMeasuresTheKnob) {
    struct Case {
        float knob, min, max, distance, percentage;
    };
    // The percentage is (knob - min) / (max - min), held to 0 to 1: a knob at 550 with range 100
    // to 1000 gives 450 / 900 = 0.5. The distance stays raw, so 2000 is reported as 2000 while its
    // percentage stops at 1.
    const Case cases[] = {
        {500, 0, 1000, 500, 0.5f},
        {960, 0, 1000, 960, 0.96f},
        {0, 0, 1000, 0, 0.f},
        {2000, 0, 1000, 2000, 1.f},
        {50, 100, 1000, 50, 0.f},
        {550, 100, 1000, 550, 0.5f},
        // An empty or reversed range reads 0 instead of dividing by zero.
        {500, 100, 100, 500, 0.f},
        {500, 300, 100, 500, 0.f},
    };
    SceneObject& centre = Create("Centre");
    centre.transform().SetPosition({200, 100, 0});
    SceneObject& knob = Create("Knob", &centre);
    auto& meter = centre.AddComponent<game::joystickThreshold>();
    meter.Joystick = knob;
    for (const Case& c : cases) {
        meter.minDistance = c.min;
        meter.maxDistance = c.max;
        // The offset is local to a centre at (200, 100), so measuring from the world origin would
        // fail. The negative y shows that the distance has no sign.
        knob.transform().SetLocalPosition({0, -c.knob, 0});
        Step();
        EXPECT_FLOAT_EQ(meter.distance, c.distance) << c.knob;
        EXPECT_FLOAT_EQ(meter.distancePercentage, c.percentage)
            << c.knob << " " << c.min << "-" << c.max;
    }
    EXPECT_TRUE(Errors().empty());
    meter.Joystick = nullptr;
    // Three steps without a knob must log the problem once, not once per frame.
    Step(3);
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "(Centre) [joystickThreshold.Joystick]: not set; nothing to measure"}));
}

TEST_F(PointerTest, OnScreenStickFeedsTheGamepadStickThatMovementReads) {
    auto& manager = Create("Input").AddComponent<game::InputManager>();
    SceneObject& base = Create("StickBase");
    base.transform().SetPosition({150, 150, 0});
    SceneObject& knob = Element("Knob", {150, 150}, {80, 80}, &base);
    auto& stick = knob.AddComponent<OnScreenStick>();
    auto& meter = base.AddComponent<game::joystickThreshold>();
    meter.Joystick = knob;
    meter.maxDistance = 50;

    // Ten units right of the centre at x = 150 reads 0.2, as full deflection is 50 units.
    input->TouchDown(5, {160, 150});
    Step();
    EXPECT_NEAR(manager.GetPlayerMovement().x, 0.2f, 1e-5f) << "in the frame of the press";
    input->TouchMove(5, {150, 400});  // far past the range: held at the rim
    Step();
    EXPECT_NEAR(manager.GetPlayerMovement().y, 1.f, 1e-5f);
    // The finger is 250 units above the centre, but the knob stops at 150 + 50 = 200, which is
    // also the meter's maximum, hence the 1 below.
    EXPECT_EQ(knob.transform().position(), Vec3(150, 200, 0));
    EXPECT_FLOAT_EQ(meter.distancePercentage, 1.f);
    input->TouchUp(5, {150, 400});
    Step();
    EXPECT_EQ(manager.GetPlayerMovement(), Vec2(0.f));
    EXPECT_EQ(knob.transform().position(), Vec3(150, 150, 0));
    EXPECT_FALSE(stick.held());
}

TEST_F(PointerTest, OnScreenButtonPressesTheBoundButtonAndABadPathIsReported) {
    auto& manager = Create("Input").AddComponent<game::InputManager>();
    SceneObject& jump = Element("JumpButton", {700, 100}, {100, 100});
    jump.AddComponent<OnScreenButton>().controlPath = "<Keyboard>/space";
    SceneObject& broken = Create("Broken");
    // The object stays inactive until the path is set, so the path is checked on activation with
    // its final value. The error is expected without any Step.
    broken.SetActive(false);
    broken.AddComponent<OnScreenButton>().controlPath = "<Keyboard>/spcae";
    broken.SetActive(true);
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{
                  "(Broken) [OnScreenButton.controlPath]: \"<Keyboard>/spcae\" names no control"}));

    input->TouchDown(1, {700, 100});
    Step();
    EXPECT_TRUE(manager.GetJumpButton());
    Step();
    EXPECT_FALSE(manager.GetJumpButton()) << "held is not pressed again";
    // Lifting and pressing again with the same finger must count as a new press, unlike holding
    // it.
    input->TouchUp(1, {700, 100});
    Step(2);
    input->TouchDown(1, {700, 100});
    Step();
    EXPECT_TRUE(manager.GetJumpButton());
}

}  // namespace
}  // namespace waymark::test

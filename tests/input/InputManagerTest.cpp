/*
 * Tests InputManager's getters by changing device state on the InputSystem, running a frame with
 * Step and reading the result. A device change reaches the getters at the next Step, so each group
 * of changes before a Step counts as one frame's input. Most tests share a fixture that makes a
 * single manager, while the last uses the plain world fixture because it has to create and destroy
 * managers itself.
 */
#include <gtest/gtest.h>

#include "support/WorldFixture.h"
#include "waymark/game/input/InputManager.h"
#include "waymark/input/InputSystem.h"

namespace waymark::test {
namespace {

using game::InputManager;

// Gives each test a world with one active manager. Both pointers are borrowed from the world and
// are not deleted here.
class InputManagerTest : public WorldFixture {
protected:
    InputManagerTest() {
        input = &world->EnsureSystem<InputSystem>();
        manager = &Create("Input").AddComponent<InputManager>();
    }
    InputSystem* input = nullptr;
    InputManager* manager = nullptr;
};

TEST_F(InputManagerTest, HeldRunKeyHoldsEveryFrameAndTriggersOnlyInTheFirst) {
    input->SetKey(Key::LeftShift, true);
    std::vector<std::pair<bool, bool>> seen;
    for (int i = 0; i < 3; ++i) {
        Step();
        seen.emplace_back(manager->GetRunButtonHold(), manager->GetRunButtonTrigger());
    }
    // Each pair is hold and trigger. The key stays down for all three frames, so hold stays true
    // while trigger is true in the first alone.
    EXPECT_EQ(seen,
              (std::vector<std::pair<bool, bool>>{{true, true}, {true, false}, {true, false}}));
    input->SetKey(Key::LeftShift, false);
    Step();
    EXPECT_FALSE(manager->GetRunButtonHold());
}

TEST_F(InputManagerTest, TwoCrouchKeysTogetherMakeOnePress) {
    input->SetKey(Key::C, true);
    input->SetKey(Key::LeftCtrl, true);
    int presses = 0;
    for (int i = 0; i < 3; ++i) {
        Step();
        // The getter's bool adds 0 or 1, so this counts the frames that report a press, not the
        // keys that are down.
        presses += manager->GetCrouchButton();
    }
    EXPECT_EQ(presses, 1);
    // Letting go of one while the other stays down is no new press either.
    input->SetKey(Key::C, false);
    Step();
    EXPECT_FALSE(manager->GetCrouchButton());
    // Only now are both crouch keys up. The frame that follows ends the press, which is what lets
    // C count as a new one.
    input->SetKey(Key::LeftCtrl, false);
    Step();
    input->SetKey(Key::C, true);
    Step();
    EXPECT_TRUE(manager->GetCrouchButton());
}

TEST_F(InputManagerTest, KeysAndStickMoveTheMovementValue) {
    input->SetKey(Key::W, true);
    input->SetKey(Key::D, true);
    Step();
    const Vec2 diagonal = manager->GetPlayerMovement();
    EXPECT_GT(diagonal.x, 0.f);
    EXPECT_GT(diagonal.y, 0.f);
    // Up and right together would give (1, 1) with a length of about 1.41. The value is scaled
    // back to length 1, so walking diagonally is no faster than walking straight.
    EXPECT_NEAR(glm::length(diagonal), 1.f, 1e-5f);
    input->SetKey(Key::W, false);
    input->SetKey(Key::D, false);
    input->SetKey(Key::A, true);
    Step();
    EXPECT_EQ(manager->GetPlayerMovement(), Vec2(-1.f, 0.f));
    input->SetKey(Key::A, false);
    // The stick, and the stronger of keys and stick when both are in use.
    input->SetGamepadStick(GamepadStick::Left, Vec2(0.f, -0.4f));
    Step();
    EXPECT_EQ(manager->GetPlayerMovement(), Vec2(0.f, -0.4f));
    // The key's length of 1 beats the stick's 0.4 and replaces it entirely. Adding the two would
    // have given (1, -0.4).
    input->SetKey(Key::D, true);
    Step();
    EXPECT_EQ(manager->GetPlayerMovement(), Vec2(1.f, 0.f));
}

TEST_F(InputManagerTest, MouseMotionIsTheDeltaOfItsFrameOnly) {
    // Motions reported between two frames add up: 3 + 1 across and -2 + 0 down give (4, -2).
    input->MoveMouseBy(Vec2(3.f, -2.f));
    input->MoveMouseBy(Vec2(1.f, 0.f));
    Step();
    EXPECT_EQ(manager->GetMouseDelta(), Vec2(4.f, -2.f));
    Step();
    EXPECT_EQ(manager->GetMouseDelta(), Vec2(0.f));
    input->SetGamepadStick(GamepadStick::Right, Vec2(0.5f, 0.f));
    Step();
    EXPECT_EQ(manager->GetMouseDelta(), Vec2(0.5f, 0.f)) << "the right stick looks too";
}

TEST_F(InputManagerTest, EachFingersMotionReachesOnlyItsOwnTouchDelta) {
    input->TouchDown(71, Vec2(10.f, 10.f));  // backend ids are arbitrary; indices are 0 and 1
    input->TouchDown(42, Vec2(300.f, 10.f));
    // Both touches must have begun in an earlier frame, so that the moves below are measured from
    // their starting places: 71 goes from (10, 10) to (15, 12), a delta of (5, 2).
    Step();
    input->TouchMove(71, Vec2(15.f, 12.f));
    Step();
    EXPECT_EQ(manager->GetTouchDelta0(), Vec2(5.f, 2.f));
    EXPECT_EQ(manager->GetTouchDelta1(), Vec2(0.f));
    input->TouchMove(42, Vec2(290.f, 10.f));
    Step();
    EXPECT_EQ(manager->GetTouchDelta0(), Vec2(0.f));
    EXPECT_EQ(manager->GetTouchDelta1(), Vec2(-10.f, 0.f));
    // The second finger keeps its index when the first one lifts.
    input->TouchUp(71, Vec2(15.f, 12.f));
    // A lifted touch is still listed for one frame as ended and is dropped in the next, so two
    // frames leave only the second finger.
    Step(2);
    input->TouchMove(42, Vec2(280.f, 10.f));
    Step();
    EXPECT_EQ(manager->GetTouchDelta1(), Vec2(-10.f, 0.f));
    EXPECT_EQ(manager->GetTouchDelta0(), Vec2(0.f));
    ASSERT_EQ(input->touches().size(), 1u);
    // The remaining finger is now first in the list but still has index 1, so a place in the list
    // must not be taken for a finger index.
    EXPECT_EQ(input->touches()[0].fingerIndex, 1);
}

TEST_F(InputManagerTest, AnyKeyOrATouchPressesAnyForOneFrame) {
    input->SetKey(Key::Q, true);
    Step();
    EXPECT_TRUE(manager->Get_Any_IntractButton());
    Step();
    EXPECT_FALSE(manager->Get_Any_IntractButton());
    // Any key held down keeps the action pressed, and a touch would then be no new press. Q is
    // therefore released for a frame before the touch.
    input->SetKey(Key::Q, false);
    Step();
    input->TouchDown(1, Vec2(5.f, 5.f));
    Step();
    EXPECT_TRUE(manager->Get_Any_IntractButton());
    Step();
    EXPECT_FALSE(manager->Get_Any_IntractButton());
}

TEST_F(InputManagerTest, ButtonQueriesReadTheirOwnControls) {
    struct Case {
        void (*press)(InputSystem&);
        bool (InputManager::*query)() const;
        const char* name;
    };
    const Case cases[] = {
        {[](InputSystem& i) { i.SetKey(Key::Space, true); }, &InputManager::GetJumpButton, "Jump"},
        {[](InputSystem& i) { i.SetMouseButton(MouseButton::Left, true); },
         &InputManager::GetLMBIntractButton, "LMB"},
        {[](InputSystem& i) { i.SetMouseButton(MouseButton::Right, true); },
         &InputManager::GetRMBIntractButton, "RMB"},
        {[](InputSystem& i) { i.SetMouseButton(MouseButton::Middle, true); },
         &InputManager::GetMMBIntractButton, "MMB"},
        {[](InputSystem& i) { i.SetKey(Key::F, true); }, &InputManager::Get_F_IntractButton, "F"},
        {[](InputSystem& i) { i.SetKey(Key::E, true); }, &InputManager::Get_E_IntractButton, "E"},
        {[](InputSystem& i) { i.SetKey(Key::Escape, true); }, &InputManager::Get_Esc_IntractButton,
         "Esc"},
    };
    for (const Case& c : cases) {
        // Clears the previous case's control and lets a frame pass, so that the next press stands
        // alone.
        input->ReleaseAll();
        Step();
        c.press(*input);
        Step();
        EXPECT_TRUE((manager->*c.query)()) << c.name;
        // Every other query must stay false, which catches a getter that reads a neighbour's
        // action. The any-key getter is not in the table because it would answer to these presses
        // too.
        for (const Case& other : cases)
            if (&other != &c) {
                EXPECT_FALSE((manager->*other.query)()) << c.name << " / " << other.name;
            }
    }
}

TEST_F(InputManagerTest, ATapBetweenTwoFramesIsStillAPressOfTheNextFrame) {
    input->SetKey(Key::Space, true);
    // The key is up again by the time the frame is sampled, so comparing its state between frames
    // would miss the tap.
    input->SetKey(Key::Space, false);
    Step();
    EXPECT_TRUE(manager->GetJumpButton());
    Step();
    EXPECT_FALSE(manager->GetJumpButton());
}

TEST_F(InputManagerTest, DisabledManagerReadsNothingAndReadsHeldValuesAgainOnEnable) {
    input->SetKey(Key::W, true);
    Step();
    manager->SetEnabled(false);
    // No frame has run since the manager was disabled: the held W stops counting at once.
    EXPECT_EQ(manager->GetPlayerMovement(), Vec2(0.f));
    // Goes down while the manager is disabled and stays down, to be checked again after it is
    // enabled.
    input->SetKey(Key::Space, true);
    Step();
    EXPECT_FALSE(manager->GetJumpButton());
    manager->SetEnabled(true);
    EXPECT_EQ(manager->GetPlayerMovement(), Vec2(0.f, 1.f)) << "value actions read at once";
    Step();
    EXPECT_FALSE(manager->GetJumpButton()) << "a key already down when enabled is no press";
}

TEST_F(WorldFixture, SecondManagerInALevelDestroysItsObjectAndTheFirstStays) {
    // Both managers are created inside one load, so they meet as objects of the same level.
    world->BeginLoad();
    SceneObject& first = Create("First");
    auto& a = first.AddComponent<InputManager>();
    SceneObject& second = Create("Second");
    second.AddComponent<InputManager>();
    // A Ref tests false once its object is destroyed, which the plain reference cannot tell.
    Ref<SceneObject> secondRef(second);
    world->EndLoad();
    EXPECT_EQ(InputManager::instance(), &a);
    Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(InputManager::instance(), &a);
    // The registration is not carried over once the manager's object is gone.
    world->Destroy(first);
    Step();
    EXPECT_EQ(InputManager::instance(), nullptr);
    auto& next = Create("Next").AddComponent<InputManager>();
    EXPECT_EQ(InputManager::instance(), &next);
}

}  // namespace
}  // namespace waymark::test

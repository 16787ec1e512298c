/*
 * Checks a controller that reads input and moves its own CharacterMover with no player manager
 * involved, so it has its own level and loader. Load picks the platform before the objects exist,
 * builds the body with its feet, head and stick meter, and lets it settle; the tests then set
 * input, step frames and read displacement, vertical speed and collider height. On PC the speed is
 * per second, while on touch devices the stick sets a distance per frame. Input set between steps
 * is seen by the next frame, and a jump or crouch shows a frame later.
 */
#include <cmath>

#include "PlayerFixture.h"
#include "waymark/game/input/joystickThreshold.h"
#include "waymark/game/player/PlayerCharacterControler.h"

namespace waymark::test {
namespace {

using game::PlatformKind;
using game::PlayerCharacterControler;

class StandaloneControllerTest : public WorldFixture {
protected:
    StandaloneControllerTest() { input = &world->EnsureSystem<InputSystem>(); }

    /// A body on a mover with the stick meter's knob `stick` of the way out (touch devices).
    void Load(PlatformKind platform, float stick = 0.f, bool canRun = true) {
        *game::SystemPlatformManager::staticSelectedPlatform = platform;
        char json[4096];
        // The knob's x is the stick fraction times the meter's maxDistance of 100, so 0.97 puts it
        // 97 units out.
        std::snprintf(json, sizeof json, R"({"objects": [%s,
    {"name": "Input", "components": [{"type": "InputManager"}]},
    {"name": "Stick", "components": [{"type": "joystickThreshold", "Joystick": "Stick/Knob",
       "minDistance": 0, "maxDistance": 100}]},
    {"name": "Knob", "parent": "Stick", "position": [%g, 0, 0]},
    {"name": "Body", "layer": 9, "components": [
      {"type": "CharacterMover", "height": 2, "radius": 0.4, "center": [0, 1, 0]},
      {"type": "PlayerCharacterControler", "canMove": true, "canRun": %s, "canJump": true,
       "canCrouch": true, "walkingSpeed": 3, "runningSpeed": 5, "crouchSpeed": 1.5,
       "groundLayer": [0], "groundCheckDistance": 0.41, "groundCheckPos": "Body/Feet",
       "jumpForce": 8, "crouchColliderHight": 1, "crouchCameraHight": 0.8,
       "standUpCheckDistance": 0.7, "canStandUpCheck": "Body/Head",
       "cameraHolder": "Body/Head", "_joystickThreshold": "Stick"}]},
    {"name": "Feet", "parent": "Body", "position": [0, 0.3, 0]},
    {"name": "Head", "parent": "Body", "position": [0, 1.6, 0]}]})",
                      Floor().c_str(), stick * 100.f, canRun ? "true" : "false");
        const auto errors = LoadLevelSnippet(*world, json);
        ASSERT_TRUE(errors.empty()) << errors.front();
        body = world->FindObject("Body");
        controller = body->GetComponent<PlayerCharacterControler>();
        Step(20, kDt60);  // settles
    }
    Vec3 position() const { return body->transform().position(); }
    // Steps the world by one frame and returns the signed advance along z, so each call also moves
    // the test on by a frame.
    float ForwardStep() {
        const float z = position().z;
        Step(1, kDt60);
        return position().z - z;
    }

    static constexpr float kDt60 = 1.f / 60.f;
    InputSystem* input = nullptr;
    SceneObject* body = nullptr;
    PlayerCharacterControler* controller = nullptr;
};

TEST_F(StandaloneControllerTest, OnPcWalksAndRunsPerSecond) {
    Load(PlatformKind::PC);
    input->SetKey(Key::W, true);
    Step(3, kDt60);
    EXPECT_NEAR(ForwardStep(), 3.f * kDt60, 1e-4f);
    EXPECT_NEAR(controller->currentSpeed, 3.f, 1e-2f);
    input->SetKey(Key::LeftShift, true);
    // One frame may still use the old speed while the key is read, so the run is measured after
    // two.
    Step(2, kDt60);
    EXPECT_NEAR(ForwardStep(), 5.f * kDt60, 1e-4f);
    EXPECT_GE(position().y, 0.f);
}

TEST_F(StandaloneControllerTest, OnTouchTheStickSetsTheStepPerFrameAndRunsPastNinetySixPercent) {
    struct Case {
        float stick;
        bool canRun;
        float step;  // forward displacement per frame
    };
    // The step is speed × stick / 40 with no frame time in it: 5 × 0.97 / 40 is about 0.121 a
    // frame and 3 × 0.96 / 40 is 0.072. Exactly 0.96 still walks, so the running limit is
    // exclusive.
    const Case cases[] = {
        {0.97f, true, 5.f * 0.97f / 40.f},
        {0.96f, true, 3.f * 0.96f / 40.f},
        {0.97f, false, 3.f * 0.97f / 40.f},  // run held, not allowed: walking speed stays
        {0.5f, true, 3.f * 0.5f / 40.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stick);
        world = std::make_unique<World>();
        input = &world->EnsureSystem<InputSystem>();
        world->CreateScene("Test");
        Load(PlatformKind::Mobile, c.stick, c.canRun);
        // The gamepad stick is fully forward in every case and gives the direction; the size of
        // the step follows the knob placed by Load.
        input->SetGamepadStick(GamepadStick::Left, Vec2(0.f, 1.f));
        Step(3, kDt60);
        EXPECT_NEAR(ForwardStep(), c.step, 1e-4f);
        input->ReleaseAll();
    }
}

TEST_F(StandaloneControllerTest, GravityPinsTheGroundedBodyAndJumpsSetTheSpeed) {
    Load(PlatformKind::PC);
    // The speed is put back to -2 on the ground and then gets one frame of gravity, 20 / 60, so at
    // rest it reads about -2.33.
    EXPECT_NEAR(controller->verticalSpeedNow(), -2.f - 20.f * kDt60, 1e-4f);
    input->SetKey(Key::Space, true);
    Step(1, kDt60);  // read
    input->SetKey(Key::Space, false);
    Step(1, kDt60);  // set to jumpForce, then gravity
    EXPECT_NEAR(controller->verticalSpeedNow(), 8.f - 20.f * kDt60, 1e-4f);
    // Leaving at 8 against a gravity of 20, the flight lasts about 2 × 8 / 20 = 0.8 seconds, or 48
    // frames, so 60 are enough to land.
    Step(60, kDt60);
    EXPECT_NEAR(controller->verticalSpeedNow(), -2.f - 20.f * kDt60, 1e-4f) << "landed";

    // Crouched: no jump. Frozen: no move, but gravity and crouching go on.
    input->SetKey(Key::C, true);
    Step(1, kDt60);
    input->SetKey(Key::C, false);
    Step(1, kDt60);
    ASSERT_TRUE(controller->isCrouching);
    EXPECT_EQ(body->GetComponent<CharacterMover>()->height, 1.f);
    EXPECT_EQ(world->FindObject("Body/Head")->transform().localPosition().y, 0.8f);
    input->SetKey(Key::Space, true);
    // Three frames are more than the two a jump needs to show, so a jump would be seen here.
    Step(3, kDt60);
    input->SetKey(Key::Space, false);
    EXPECT_LT(controller->verticalSpeedNow(), 0.f);
    controller->_FreezePlayer();
    input->SetKey(Key::W, true);
    const Vec3 at = position();
    Step(10, kDt60);
    // W is held throughout, so an unchanged z shows that the freeze blocks the movement, while the
    // falling speed below is still updated.
    EXPECT_NEAR(position().z, at.z, 1e-5f);
    EXPECT_LT(controller->verticalSpeedNow(), 0.f);
    controller->_UnFreezePlayer();
    // The key was not released, so the first frame after unfreezing must already move.
    EXPECT_GT(ForwardStep(), 0.f);
}

TEST_F(StandaloneControllerTest, StandsUpByItselfOnceTheHeadRoomClears) {
    Load(PlatformKind::PC);
    input->SetKey(Key::C, true);
    Step(1, kDt60);
    input->SetKey(Key::C, false);
    Step(1, kDt60);
    ASSERT_TRUE(controller->isCrouching);
    // A low ceiling arrives overhead; the press to stand flips the flag but not the body.
    SceneObject& ceiling = world->CreateObject("Ceiling");
    // The underside is at 2 - 0.5 = 1.5, above the crouched height of 1 and below the standing
    // height of 2.
    ceiling.transform().SetPosition(Vec3(0, 2.f, 0));
    ceiling.AddComponent<BoxCollider>().size = Vec3(4, 1, 4);
    input->SetKey(Key::C, true);
    Step(1, kDt60);
    input->SetKey(Key::C, false);
    Step(3, kDt60);
    // While the way up is blocked the flag and the body disagree: isCrouching already tells what
    // was asked for, and the mover keeps its crouched height until there is room.
    EXPECT_FALSE(controller->isCrouching);
    EXPECT_EQ(body->GetComponent<CharacterMover>()->height, 1.f);
    world->Destroy(ceiling);
    Step(3, kDt60);  // gone at the end of this frame, seen by the next test, used after it
    // No key was pressed since the ceiling went, so the pending request alone brings back the
    // height and the camera.
    EXPECT_EQ(body->GetComponent<CharacterMover>()->height, 2.f);
    EXPECT_EQ(world->FindObject("Body/Head")->transform().localPosition().y, 1.6f);
}

TEST_F(StandaloneControllerTest, TouchWithoutAStickMeterIsReportedOnce) {
    *game::SystemPlatformManager::staticSelectedPlatform = PlatformKind::Mobile;
    const auto errors = LoadLevelSnippet(*world, R"({"objects": [
        {"name": "Input", "components": [{"type": "InputManager"}]},
        {"name": "Body", "components": [{"type": "CharacterMover"},
          {"type": "PlayerCharacterControler", "canMove": true}]}]})");
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Movement is tried on each of these frames, yet the message may appear once.
    Step(5);
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{
                  "(Body) [PlayerCharacterControler._joystickThreshold]: is not set; touch "
                  "movement needs it"}));
}

}  // namespace
}  // namespace waymark::test

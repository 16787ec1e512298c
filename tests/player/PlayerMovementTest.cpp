/*
 * Drives a player loaded from level data with key, stick and mouse input, steps the world frame by
 * frame, and compares positions, speeds, state names and log lines with worked-out values. A test
 * loads its level first, then usually settles, because input and measurements before that would
 * mix with the drop onto the floor. Keys stay down until they are released, so a single press is a
 * key set, a step or two, and a key cleared. Tests that cover both movement components build a
 * fresh world for each one and load again, which renews the pointers shared through the fixture.
 */
#include <cmath>

#include "PlayerFixture.h"
#include "waymark/game/player/FpsCharacterController.h"

namespace waymark::test {
namespace {

using game::PlatformKind;

class PlayerMovementTest : public PlayerFixture {
protected:
    /// Horizontal speed over `frames` frames of steady input.
    float MeasureSpeed(int frames, float dt = kDt60) {
        // The speed comes from the net displacement between two positions, so it equals the
        // walking speed on a straight path and reads lower on a bent or blocked one. Height is
        // left out, and the direction is lost.
        const Vec3 a = position();
        Step(frames, dt);
        const Vec3 d = position() - a;
        return std::sqrt(d.x * d.x + d.z * d.z) / (frames * dt);
    }
};

TEST_F(PlayerMovementTest, WalksRunsAndCrouchesAtTwiceOrTwoPointOneTimesTheSpeedValues) {
    struct Case {
        const char* kind;
        Key extra;  // held with W (Key::Count for none)
        float speed;
        const char* state;
    };
    // Each RigidbodyController speed is 1.05 times its CharacterController counterpart: 4.2 to 4,
    // 6.3 to 6 and 2.1 to 2.
    const Case cases[] = {
        {"CharacterController", Key::Count, 4.f, "isWalking"},
        {"CharacterController", Key::LeftShift, 6.f, "isRunning"},
        {"CharacterController", Key::C, 2.f, "isCrouching"},
        {"RigidbodyController", Key::Count, 4.2f, "isWalking"},
        {"RigidbodyController", Key::LeftShift, 6.3f, "isRunning"},
        {"RigidbodyController", Key::C, 2.1f, "isCrouching"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.state);
        // Replacing the world drops the previous case's player and held keys. The input pointer
        // referred to a system of the old world, so it has to be fetched again before any key is
        // set; Load then renews the player and manager pointers.
        world = std::make_unique<World>();
        input = &world->EnsureSystem<InputSystem>();
        world->CreateScene("Test");
        Load(Floor(), c.kind, PlatformKind::PC, R"("canRun": true)");
        Settle();
        if (c.extra != Key::Count) input->SetKey(c.extra, true);
        input->SetKey(Key::W, true);
        // A third of a second passes before measuring, so the start of the movement and the change
        // of state are not averaged in.
        Step(20, kDt60);
        if (c.extra == Key::C) input->SetKey(Key::C, false);  // one press crouches
        const float speed = MeasureSpeed(60);
        // The rigid body loses a little to floor friction within each physics step.
        EXPECT_NEAR(speed, c.speed, c.kind[0] == 'R' ? 0.25f : 0.02f);
        EXPECT_NEAR(manager->currentMovementSpeed, c.speed, c.kind[0] == 'R' ? 0.25f : 0.05f);
        EXPECT_EQ(manager->PlayerState, c.state);
        // MeasureSpeed cannot tell forward from backward, so this check does. The slowest case
        // covers about 2 units in the 60 measured frames alone, well past the limit of 1.
        EXPECT_GT(position().z, 1.f) << "moves forward";
        input->ReleaseAll();
    }
}

TEST_F(PlayerMovementTest, DiagonalAndSmallStickInputMoveAtFullSpeedButSmallReadsIdle) {
    Load(Floor());
    Settle();
    input->SetKey(Key::W, true);
    input->SetKey(Key::D, true);
    Step(5, kDt60);
    // Two keys at once must not add up: without normalising, the speed would be 4 × √2, about
    // 5.66.
    EXPECT_NEAR(MeasureSpeed(30), 4.f, 0.02f);
    input->ReleaseAll();
    input->SetGamepadStick(GamepadStick::Left, Vec2(0.f, 0.2f));
    Step(5, kDt60);
    EXPECT_NEAR(MeasureSpeed(30), 4.f, 0.02f) << "only the direction counts";
    EXPECT_EQ(manager->PlayerState, "isWalking");
    // The limit for counting as moving lies between this deflection and the 0.2 above. Only the
    // flag and the state are checked here; the speed is read after the stick is back at rest.
    input->SetGamepadStick(GamepadStick::Left, Vec2(0.f, 0.05f));
    Step(5, kDt60);
    EXPECT_FALSE(manager->isMoving);
    EXPECT_EQ(manager->PlayerState, "Idle");
    input->SetGamepadStick(GamepadStick::Left, Vec2(0.f));
    Step(5, kDt60);
    EXPECT_NEAR(manager->currentMovementSpeed, 0.f, 1e-3f);
    // On the ground the vertical speed rests at -2, not 0. The jump test relies on this, since its
    // take-off speed is expected to be 2 lower than the square root.
    EXPECT_NEAR(playerObject->GetComponent<game::FpsCharacterController>()->verticalSpeed(), -2.f,
                1e-5f);
}

TEST_F(PlayerMovementTest, JumpRisesAboutPointSixNineSecondsToAboutTwoPointFourAndLandsOnce) {
    Load(Floor(), "CharacterController", PlatformKind::PC, R"("jumpForce": 4)");
    Settle();
    ASSERT_TRUE(manager->isGrounded);
    const float startY = position().y;
    auto& mover = *playerObject->GetComponent<game::FpsCharacterController>();
    input->SetKey(Key::Space, true);
    Step(1, kDt60);  // the press is read
    input->SetKey(Key::Space, false);
    // Whichever of the manager and the mover runs first, the jump is due within two frames.
    if (mover.verticalSpeed() < 0.f) Step(1, kDt60);
    EXPECT_NEAR(mover.verticalSpeed(), std::sqrt(80.f) - 2.f, 1e-3f);  // about 6.94
    EXPECT_NEAR(position().y, startY, 1e-4f) << "the take-off speed moves the next frame";
    Step(1, kDt60);
    EXPECT_FALSE(manager->isGrounded);
    EXPECT_EQ(manager->PlayerState, "inAir");

    float peak = startY, rising = 0.f;
    int groundedFrames = 0;
    std::vector<std::string> states;
    // 150 frames are 2.5 seconds, enough for the rise, the fall and some time standing afterwards,
    // so a second landing would show up in the counts.
    for (int i = 0; i < 150; ++i) {
        const float before = position().y;
        Step(1, kDt60);
        if (position().y > before) rising += kDt60;
        peak = std::max(peak, position().y);
        // Grounded is a different member from isGrounded: it is expected to be true for a single
        // frame, the one of the landing, while isGrounded holds as long as the player stands.
        groundedFrames += manager->Grounded;
        // Repeated states are merged, so the list holds the changes in order, however many frames
        // each state lasts.
        if (states.empty() || states.back() != manager->PlayerState)
            states.push_back(manager->PlayerState);
    }
    // The added frame is the one stepped before the loop, which already rose. The figures fit a
    // steady deceleration of 10: 6.94 / 10 is about 0.69 seconds, and 6.94² / 20 is about 2.41
    // units.
    EXPECT_NEAR(rising + kDt60, 0.69f, 0.04f);
    EXPECT_NEAR(peak - startY, 2.4f, 0.1f);
    EXPECT_EQ(groundedFrames, 1);
    EXPECT_EQ(states, (std::vector<std::string>{"inAir", "Grounded", "Idle"}));
    EXPECT_NEAR(position().y, startY, 0.1f);
}

TEST_F(PlayerMovementTest, NoJumpWhileCrouchedAndRigidBodyJumpIsAnImpulseOfThreeTimesJumpForce) {
    Load(Floor());
    Settle();
    input->SetKey(Key::C, true);
    Step(2, kDt60);
    input->SetKey(Key::C, false);
    ASSERT_TRUE(manager->isCrouching);
    const float crouchedY = position().y;
    // Space stays down for all five frames, so neither the press nor holding it may produce an
    // upward speed.
    input->SetKey(Key::Space, true);
    for (int i = 0; i < 5; ++i) {
        Step(1, kDt60);
        EXPECT_LE(playerObject->GetComponent<game::FpsCharacterController>()->verticalSpeed(), 0.f);
        EXPECT_NEAR(position().y, crouchedY, 1e-3f);
    }

    world = std::make_unique<World>();
    input = &world->EnsureSystem<InputSystem>();
    world->CreateScene("Test");
    Load(Floor(), "RigidbodyController");
    Settle();
    PhysicsBody* body = manager->rb.Get();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->freezeRotation);
    EXPECT_NEAR(body->velocity().y, 0.f, 0.05f);
    input->SetKey(Key::Space, true);
    Step(1, kDt60);  // read
    input->SetKey(Key::Space, false);
    Step(1, kDt60);  // the impulse is given
    // The frame may include a physics step of 0.02 seconds after the impulse, which takes off 9.81
    // × 0.02, about 0.2. The bounds of roughly 11.7 and 12.05 accept the speed read before or
    // after that loss.
    EXPECT_GT(body->velocity().y, 12.f - 9.81f * 0.02f - 0.1f);
    EXPECT_LT(body->velocity().y, 12.f + 0.05f);
    // Letting go of the movement input stops the body at the next physics step.
    input->SetKey(Key::W, true);
    // After half a second the body is still in the air, rising at about 12 - 9.81 × 0.5, or 7, so
    // floor friction cannot be what stops it below.
    Step(30, kDt60);
    input->SetKey(Key::W, false);
    // Three frames last 0.05 seconds and so contain at least two physics steps of 0.02.
    Step(3, kDt60);
    EXPECT_NEAR(body->velocity().x, 0.f, 1e-3f);
    EXPECT_NEAR(body->velocity().z, 0.f, 1e-3f);
}

TEST_F(PlayerMovementTest, JumpPressedWhileCrouchedDoesNothingOnEitherBody) {
    // The press must not count as leaving the ground: that would stand the player up in the air.
    struct Case {
        const char* kind;
        bool hold;  // Space held for the whole check, or pressed for one frame
    };
    const Case cases[] = {{"CharacterController", false},
                          {"CharacterController", true},
                          {"RigidbodyController", false},
                          {"RigidbodyController", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.hold ? " held" : " pressed"));
        world = std::make_unique<World>();
        input = &world->EnsureSystem<InputSystem>();
        world->CreateScene("Test");
        Load(Floor(), c.kind);
        Settle();
        input->SetKey(Key::C, true);
        Step(2, kDt60);
        input->SetKey(Key::C, false);
        Step(2, kDt60);
        ASSERT_TRUE(manager->isCrouching);
        const float crouchedY = position().y;
        // Lines written while loading and crouching must not count in the check at the end.
        log.Clear();
        input->SetKey(Key::Space, true);
        for (int i = 0; i < 20; ++i) {
            Step(1, kDt60);
            // In the pressed cases this lets go after the first frame; clearing the key again on
            // later frames changes nothing.
            if (!c.hold) input->SetKey(Key::Space, false);
            EXPECT_TRUE(manager->isGrounded) << "frame " << i;
            EXPECT_TRUE(manager->isCrouching) << "frame " << i;
            EXPECT_EQ(manager->PlayerState, "Idle") << "frame " << i;
            EXPECT_NEAR(position().y, crouchedY, 0.02f) << "frame " << i;
        }
        input->SetKey(Key::Space, false);
        // These are the two lines ToggleCrouch(false) writes, so their absence shows that the
        // player was not stood up, even for a moment between frames.
        for (const std::string& line : Infos()) {
            EXPECT_NE(line, "Stand Up");
            EXPECT_NE(line, "false");
        }
    }
}

TEST_F(PlayerMovementTest, RigidBodyMovesSmoothlyFrameByFrameAndKeepsItsSpeedWhileTurning) {
    Load(Floor(), "RigidbodyController");
    Settle();
    ASSERT_TRUE(manager->rb->interpolate) << "the attached body is shown between steps";
    input->SetKey(Key::W, true);
    Step(20, kDt60);
    // 60 frames a second over 50 steps a second: without blending, some frames would show no
    // motion and others twice as much.
    float path = 0.f, least = 1.f, most = 0.f;
    Vec3 prev = position();
    for (int i = 0; i < 60; ++i) {
        input->AddMouseDelta(Vec2(0.25f, 0.f));  // turning one degree a frame
        Step(1, kDt60);
        const Vec3 d = position() - prev;
        const float step = std::sqrt(d.x * d.x + d.z * d.z);
        // Step lengths are summed because the path bends by 60 degrees: the straight line from
        // start to end would be only about 4.0 for a path of 4.2.
        path += step;
        least = std::min(least, step);
        most = std::max(most, step);
        prev = position();
    }
    EXPECT_NEAR(path, 4.2f, 0.25f);
    EXPECT_GT(least, 0.8f * most);
}

// A low tunnel: a ceiling 1.5 above the floor from z = 3 to z = 8.
std::string Tunnel() {
    // The capsule is 2 high standing and 1 crouched, so it fits under the ceiling only when
    // crouched.
    return Floor() + "," + BoxJson("Ceiling", Vec3(0, 2.f, 5.5f), Vec3(6, 1, 5));
}

TEST_F(PlayerMovementTest, CrouchedUnderALowCeilingStaysCrouchedUntilThereIsRoom) {
    for (const char* kind : {"CharacterController", "RigidbodyController"}) {
        SCOPED_TRACE(kind);
        world = std::make_unique<World>();
        input = &world->EnsureSystem<InputSystem>();
        world->CreateScene("Test");
        // Both passes share one log. Without this, the "Stand Up" of the first pass would fail the
        // second one's check that nothing was written yet.
        log.Clear();
        Load(Tunnel(), kind);
        Settle();
        const float standingHead = head().localPosition().y;
        input->SetKey(Key::C, true);
        Step(2, kDt60);
        input->SetKey(Key::C, false);
        ASSERT_TRUE(manager->isCrouching);
        EXPECT_EQ(head().localPosition().y, 1.f);
        EXPECT_EQ(manager->capsuleCollider->height, 1.f);
        input->SetKey(Key::W, true);
        // 2.5 seconds at 2 or 2.1 units a second is about 5 units, which ends between z = 3 and z
        // = 8. The same walk again ends near z = 10, clear of the ceiling.
        Step(150, kDt60);  // into the tunnel at crouching speed
        input->SetKey(Key::W, false);
        ASSERT_GT(position().z, 4.f);
        ASSERT_LT(position().z, 7.f);
        EXPECT_FALSE(manager->canStand);
        // A press under the ceiling is refused and dropped.
        input->SetKey(Key::C, true);
        Step(2, kDt60);
        input->SetKey(Key::C, false);
        Step(2, kDt60);
        EXPECT_TRUE(manager->isCrouching);
        EXPECT_EQ(head().localPosition().y, 1.f);
        // Out of the tunnel it stays crouched until the next press.
        input->SetKey(Key::W, true);
        Step(150, kDt60);
        input->SetKey(Key::W, false);
        ASSERT_GT(position().z, 9.f);
        Step(5, kDt60);
        EXPECT_TRUE(manager->canStand);
        EXPECT_TRUE(manager->isCrouching);
        // Covers both the refused press and the walk out: neither may stand the player up.
        EXPECT_FALSE(log.Contains(LogLevel::Info, "Stand Up"));
        input->SetKey(Key::C, true);
        Step(2, kDt60);
        input->SetKey(Key::C, false);
        EXPECT_FALSE(manager->isCrouching);
        EXPECT_EQ(head().localPosition().y, standingHead);
        EXPECT_EQ(manager->capsuleCollider->height, 2.f);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Stand Up"));
        Step(10, kDt60);
        EXPECT_TRUE(manager->isGrounded);
    }
}

TEST_F(PlayerMovementTest, FrozenPlayerStillFallsAndLands) {
    Load(Floor(), "CharacterController", PlatformKind::PC, "", Vec3(0, 3, 0));
    input->SetKey(Key::W, true);
    Step(1, kDt60);
    // W stays held from here on, so it is the flag that stops the walking, not a released key.
    manager->_setCanMove(false);
    EXPECT_EQ(manager->movement, Vec3(0.f));
    Step(90, kDt60);
    EXPECT_NEAR(position().x, 0.f, 1e-4f);
    // The one frame before the freeze may walk 4 / 60, about 0.07, which the limit of 0.1 allows
    // for.
    EXPECT_LT(std::fabs(position().z), 0.1f);
    EXPECT_TRUE(manager->isGrounded);
    EXPECT_LT(position().y, 0.1f);
    EXPECT_EQ(manager->PlayerState, "Idle");
}

TEST_F(PlayerMovementTest, ToggleCrouchFromAListWorksWithEitherBodyAndAloneOnlySetsTheFlag) {
    Load(Floor(), "RigidbodyController");
    Settle();
    log.Clear();
    manager->ToggleCrouch(false);
    // Standing up is carried out and logged even though the player already stands.
    EXPECT_EQ(Infos(), (std::vector<std::string>{"false", "Stand Up"}));
    EXPECT_EQ(manager->capsuleCollider->height, 2.f);
    manager->ToggleCrouch(true);
    EXPECT_TRUE(manager->isCrouching);
    EXPECT_EQ(manager->capsuleCollider->height, 1.f);
    // The centre is half the height, so the bottom of the capsule stays at the player's feet when
    // it shrinks; standing, it is 1 for a height of 2.
    EXPECT_EQ(manager->capsuleCollider->center, Vec3(0, 0.5f, 0));

    // With no movement component (before set-up) only the flag changes.
    auto& alone = Create("Alone").AddComponent<game::PlayerControlerManager>();
    alone.ToggleCrouch(true);
    EXPECT_TRUE(alone.isCrouching);
    EXPECT_EQ(alone.PlayerState, "");
}

TEST_F(PlayerMovementTest, MissingRigReferencesAreReportedOnce) {
    const auto errors = LoadLevelSnippet(*world, R"({"objects": [
        {"name": "Player", "components": [{"type": "PlayerControlerManager"}]}]})");
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Several frames run, so a message repeated every frame would make the list longer. The
    // comparison also fixes the order of the messages.
    Step(3);
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{
                  "(Player) [PlayerControlerManager.inputManager]: no InputManager in the level",
                  "(Player) [PlayerControlerManager.capsuleCollider]: the player object has no "
                  "CapsuleCollider",
                  "(Player) [PlayerControlerManager.CameraRoot]: is not set",
                  "(Player) [PlayerControlerManager.CameraPosition]: is not set",
                  "(Player) [PlayerControlerManager.CameraHolder]: is not set",
                  "(Player) [PlayerControlerManager.GroundCheckPoint]: is not set"}));
}

}  // namespace
}  // namespace waymark::test

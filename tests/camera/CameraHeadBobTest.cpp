// Head bob on a walking player's rig, and the comfort strengths of head bob and camera shake.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "player/PlayerFixture.h"
#include "waymark/game/camera/CameraHeadBob.h"
#include "waymark/game/camera/CameraShakeSystem.h"
#include "waymark/game/camera/MotionComfortSettings.h"
#include "waymark/ui/Slider.h"

namespace waymark::test {
namespace {

using game::CameraHeadBob;
using game::CameraShakeSystem;

// Keeps the moved node and the bob component side by side, so a test can rebuild the expected pose
// from the component's own timer and compare it with what the node shows.
class CameraHeadBobTest : public PlayerFixture {
protected:
    // `infos` is pasted into the level text as is, so it has to be a JSON array. Its order counts:
    // ExpectWalkingPose takes entry 1 as the walking asset, which is why WalkBob stands second in
    // the default.
    void LoadBob(
        const char* infos = R"(["effects/IdleBob.bobbing.json", "effects/WalkBob.bobbing.json"])") {
        // The node starts off the origin and tilted by 5, so a bob that replaced the rest pose
        // instead of adding to it would fail the comparisons.
        const std::string geometry = Floor() + R"(,
            {"name": "Bob", "parent": "Player/CameraRoot", "position": [0, 0.1, 0], "rotation": [5, 0, 0]},
            {"name": "Effects", "components": [{"type": "CameraHeadBob",
              "cameraHeadBobPos": "Player/CameraRoot/Bob", "bobbingPropertiesInfos": )" +
                                     std::string(infos) + "}]}";
        Load(geometry);
        // Both pointers reach into the current world. A test that replaces the world has to call
        // LoadBob again before using them.
        node = &world->FindObject("Player/CameraRoot/Bob")->transform();
        bob = world->FindObject("Effects")->GetComponent<CameraHeadBob>();
        Settle(kDt);
    }
    /// The pose the walking asset gives at the component's timer, at `strength`.
    void ExpectWalkingPose(float strength = 1.f) {
        // The height curve is read at twice the timer and the roll curve at the timer itself: a
        // timer of 0.3 reads them at 0.6 and 0.3. With both curves at 1 and a strength of 0.5, y
        // is 0.05 and the roll angle 0.05 * 50 = 2.5.
        const game::BobbingPropertiesInfo* walk = bob->bobbingPropertiesInfos[1];
        const float y = walk->CurveProps[1].curve.Evaluate(bob->bobTimer * 2.f) * 0.1f * strength;
        const float roll = walk->CurveProps[2].curve.Evaluate(bob->bobTimer) * 0.1f * strength;
        // Compared without tolerance, so the products above must round just as the component's do;
        // regrouping the factors can break the match in the last bit.
        EXPECT_EQ(node->localPosition(), bob->restPosition + Vec3(0.f, y, 0.f))
            << "only the last position entry shows";
        const Quat expected = bob->restRotation * math::AngleAxis(roll * 50.f, math::kForward);
        // The dot product of two unit quaternions is 1 when they are equal, which allows for
        // rounding in the rotation maths.
        EXPECT_NEAR(glm::dot(node->localRotation(), expected), 1.f, 1e-6f);
    }

    Transform* node = nullptr;
    CameraHeadBob* bob = nullptr;
};

TEST_F(CameraHeadBobTest, WalkingFollowsTheCurvesCrouchingHoldsThePoseAndStandingStillRests) {
    LoadBob();
    EXPECT_EQ(bob->restPosition, Vec3(0.f, 0.1f, 0.f));
    EXPECT_EQ(node->localPosition(), bob->restPosition) << "Idle: the flat curves keep it at rest";
    input->SetKey(Key::W, true);
    // Head bob reads the state as last written: it may lag the manager by a frame.
    Step(2);
    // The greatest rise above the rest height of 0.1 is kept because ExpectWalkingPose would also
    // pass with curves that stay at 0.
    float maxY = 0.f;
    for (int i = 0; i < 40; ++i) {
        Step(1);
        ASSERT_EQ(manager->PlayerState, "isWalking");
        ExpectWalkingPose();
        maxY = std::max(maxY, node->localPosition().y - 0.1f);
    }
    EXPECT_GT(maxY, 0.05f) << "the bob moved";

    // C is tapped for one frame while W stays down. The state is still isCrouching ten frames
    // after the release, so the held pose is tested against a player who is still being told to
    // move.
    input->SetKey(Key::C, true);  // crouching: no asset for it, the last walking pose stays
    Step(1);
    input->SetKey(Key::C, false);
    Step(1);
    const Vec3 held = node->localPosition();
    Step(10);
    EXPECT_EQ(manager->PlayerState, "isCrouching");
    EXPECT_EQ(node->localPosition(), held);

    // This lets go of W as well. The state then returns to Idle without a second tap of C, and the
    // Idle asset brings the node back to rest.
    input->ReleaseAll();
    Step(30);
    EXPECT_EQ(manager->PlayerState, "Idle");
    EXPECT_EQ(node->localPosition(), bob->restPosition);
    EXPECT_NEAR(glm::dot(node->localRotation(), bob->restRotation), 1.f, 1e-7f);
}

TEST_F(CameraHeadBobTest, PausedBobStandsStill) {
    LoadBob();  // the player reads as standing still while paused: the Idle asset must wait
    input->SetKey(Key::W, true);
    // Enough frames of walking to give a timer and a pose that differ from those at the start;
    // otherwise standing still could not be told from starting over.
    Step(13);
    const float timer = bob->bobTimer;
    const Vec3 at = node->localPosition();
    world->time().timeScale = 0.f;
    Step(20);
    EXPECT_EQ(bob->bobTimer, timer);
    EXPECT_EQ(node->localPosition(), at) << manager->PlayerState;
    world->time().timeScale = 1.f;
    // One frame is enough: a timer above the stored value shows that the bob went on from where it
    // was held.
    Step(1);
    EXPECT_GT(bob->bobTimer, timer);
}

TEST_F(CameraHeadBobTest, ComfortStrengthScalesTheBobAndTurnsItOff) {
    struct Case {
        float project;  // "comfort" "headBob" of the project
        float chosen;   // the slider's value, NaN for none
        float expected;
    };
    // Marks a case in which no slider value is set. NaN is unequal even to itself, so the loop has
    // to ask std::isnan.
    const float none = std::numeric_limits<float>::quiet_NaN();
    // The first two cases use the project's value alone, the next two show that a chosen value
    // wins over it in both directions, and the last two that a choice is held within 0 to 1 (7
    // becomes 1, -1 becomes 0). The cases without a choice come before any call of _SetBobStrength
    // here, so no earlier choice can bear on them.
    for (const Case c : {Case{1.f, none, 1.f}, Case{0.f, none, 0.f}, Case{1.f, 0.5f, 0.5f},
                         Case{0.f, 1.f, 1.f}, Case{1.f, 7.f, 1.f}, Case{1.f, -1.f, 0.f}}) {
        SCOPED_TRACE(testing::Message() << c.project << " " << c.chosen);
        // Replacing the world leaves `scene`, `input`, `node` and `bob` pointing into the old one.
        // The first two are renewed here and the others by LoadBob, which runs after the project's
        // setting is in place.
        world = std::make_unique<World>();
        scene = &world->CreateScene("Test");
        input = &world->EnsureSystem<InputSystem>();
        world->settings().comfort.headBob = c.project;
        LoadBob();
        if (!std::isnan(c.chosen)) bob->_SetBobStrength(c.chosen);
        EXPECT_EQ(bob->BobStrength(), c.expected);
        input->SetKey(Key::W, true);
        Step(17);
        ExpectWalkingPose(c.expected);
    }
    // Here NaN is really passed in, unlike in the table, where it means that no call is made.
    // `bob` belongs to the last case, whose world is still alive.
    bob->_SetBobStrength(none);
    EXPECT_EQ(bob->BobStrength(), 0.f) << "a value that is not a number turns it off";
}

TEST_F(CameraHeadBobTest, MissingNodeOrBrokenAssetsAreReported) {
    Load(Floor() + R"(, {"name": "Effects", "components": [{"type": "CameraHeadBob"}]})");
    // Three frames but a single expected error: the missing node is reported once, not on each
    // frame.
    Step(3);
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"(Effects) [CameraHeadBob.cameraHeadBobPos]: is not set"});

    const auto errors = LoadLevelSnippet(*world, R"({"objects": [{"name": "E", "components": [
        {"type": "CameraHeadBob", "bobbingPropertiesInfos": ["effects/BadBob.bobbing.json"]}]}]})");
    // The comparison fixes the order too: first the two problems inside the asset, under the
    // asset's own path, then the level entry that refers to it.
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "effects/BadBob.bobbing.json: /CurveProps/0/SelectedAxis: unknown value \"W\"; "
                  "did you mean \"X\"?",
                  "effects/BadBob.bobbing.json: /SelectedState: unknown value \"isWalkin\"; did "
                  "you mean \"isWalking\"?",
                  "snippet: /objects/0/components/0/bobbingPropertiesInfos/0: bobbing properties "
                  "\"effects/BadBob.bobbing.json\" could not be loaded"}));
}

// The shake's comfort strength scales its angles; at 0 the pivot never leaves its rotation and
// the shake still ends at rest.
TEST_F(CameraHeadBobTest, ShakeStrengthScalesTheAnglesAndTheProjectCanTurnShakesOff) {
    SceneObject& rig = Create("Rig");
    SceneObject& pivot = Create("Pivot", &rig);
    auto& shaker = rig.AddComponent<CameraShakeSystem>();
    shaker.cameraShakeTransform = Ref<SceneObject>(&pivot);
    game::ShakeProperties p;
    p.shakeID = 1;
    p.intensity = 10.f;
    // A curve that stays at 1 for a second keeps the target angle constant, so the measured angle
    // depends on the strength and not on where in the curve the frame falls.
    p.shakeIntensityCurve.keys = {{0.f, 1.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}};
    shaker.shakeList = {p};
    Step(1);
    // Starts a shake, measures the pivot's angle after `frames` steps, then runs 60 more so that
    // the shake ends. Each call thereby leaves the pivot at the identity for the next, and the
    // measurements can be compared.
    auto angleAfter = [&](int frames) {
        shaker.Shake(1);
        Step(frames);
        const float a = math::Angle(pivot.transform().localRotation(), math::Identity());
        Step(60);
        EXPECT_EQ(pivot.transform().localRotation(), math::Identity());
        return a;
    };
    const float full = angleAfter(30);
    EXPECT_GT(full, 5.f);
    // Kept so that it can be put back after the check at 0.
    const float project = world->settings().comfort.cameraShake;
    world->settings().comfort.cameraShake = 0.f;  // while the player has chosen nothing
    EXPECT_EQ(shaker.ShakeStrength(), 0.f);
    EXPECT_EQ(angleAfter(30), 0.f);
    world->settings().comfort.cameraShake = project;
    shaker._SetShakeStrength(0.5f);
    // Half of the measured angle, not half of the intensity of 10, because the pivot blends
    // towards its target and need not have reached it.
    EXPECT_NEAR(angleAfter(30), full * 0.5f, 0.05f);
}

}  // namespace
}  // namespace waymark::test

namespace waymark::test {
namespace {

TEST_F(CameraHeadBobTest, SettingsSlidersShowTheStrengthsInForceAndSetThemWhenMoved) {
    // Set before the level loads, so that the shake slider has a value other than full strength to
    // show.
    world->settings().comfort.cameraShake = 0.5f;
    const auto errors = LoadLevelSnippet(*world, R"({"objects": [
        {"name": "Settings", "components": [{"type": "MotionComfortSettings",
          "HeadBobSlider": "Bob Slider", "CameraShakeSlider": "Shake Slider"}]},
        {"name": "Bob Slider", "components": [{"type": "Slider", "minValue": 0, "maxValue": 10,
          "onValueChanged": [{"target": "Settings", "component": "MotionComfortSettings",
                              "operation": "UpdateHeadBob"}]}]},
        {"name": "Shake Slider", "components": [{"type": "Slider",
          "onValueChanged": [{"target": "Settings", "component": "MotionComfortSettings",
                              "operation": "UpdateCameraShake"}]}]}]})");
    // The message is only built when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    Step(1);
    auto* bobSlider = world->FindObject("Bob Slider")->GetComponent<Slider>();
    auto* shakeSlider = world->FindObject("Shake Slider")->GetComponent<Slider>();
    EXPECT_EQ(bobSlider->value, 10.f) << "the project's full strength";
    EXPECT_EQ(shakeSlider->value, 0.5f);
    EXPECT_EQ(CameraHeadBob::Comfort().Get(1.f), 1.f) << "showing it is not a choice";

    // Moving a slider runs its onValueChanged operation. The bob slider goes from 0 to 10, so 2.5
    // becomes a strength of 0.25. Get is handed 1, which neither result equals, so both come from
    // the choices just made.
    bobSlider->SetValue(2.5f);
    shakeSlider->SetValue(0.f);
    EXPECT_EQ(CameraHeadBob::Comfort().Get(1.f), 0.25f);
    EXPECT_EQ(CameraShakeSystem::Comfort().Get(1.f), 0.f);
}

}  // namespace
}  // namespace waymark::test

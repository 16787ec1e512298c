/*
 * Feeds simulated mouse and touch input to the player's look controllers and checks the yaw, the
 * pitch and the position of the camera holder. Each test loads a level first, and the platform
 * kind given there decides which of the two controllers the player gets. Input is read in one step
 * and applied in the next, so a turn shows only after two steps. Turning and following are
 * independent: the holder keeps closing in on its target when there is nothing to turn the view.
 */
#include <cmath>

#include "PlayerFixture.h"
#include "waymark/game/input/FixedTouchField.h"
#include "waymark/game/player/CameraMobileController.h"
#include "waymark/game/player/CameraPcController.h"
#include "waymark/ui/ScreenRect.h"

namespace waymark::test {
namespace {

using game::PlatformKind;

float Yaw(const Transform& t) {
    return t.eulerAngles().y;
}
// Signed pitch of a local rotation about x, in (-180, 180].
float Pitch(const Transform& t) {
    // Angles above 180 stand for negative ones: a view tipped up by 40 reads as 320 and becomes
    // -40.
    const float x = t.localEulerAngles().x;
    return x > 180.f ? x - 360.f : x;
}

using CameraLookTest = PlayerFixture;

TEST_F(CameraLookTest, MouseTurnsFourDegreesAPixelAndPitchStopsAtNinety) {
    Load(Floor());
    Step(1, kDt60);
    auto* cam = playerObject->GetComponent<game::CameraPcController>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(playerObject->GetComponent<game::CameraMobileController>(), nullptr);
    EXPECT_TRUE(input->pointerLocked());
    EXPECT_FALSE(input->pointerVisible());
    EXPECT_EQ(holder().parent(), nullptr) << "the camera holder is detached";

    // 5 pixels at 4 degrees each give the 20 expected below, but not before the second step.
    input->AddMouseDelta(Vec2(5.f, 0.f));
    Step(1, kDt60);  // read
    EXPECT_NEAR(Yaw(playerObject->transform()), 0.f, 1e-3f);
    Step(1, kDt60);  // applied
    EXPECT_NEAR(Yaw(playerObject->transform()), 20.f, 1e-3f);
    EXPECT_NEAR(cam->currentYaw(), 20.f, 1e-3f);

    // Mouse up tips the view up (negative pitch), down to -90 and no further.
    input->AddMouseDelta(Vec2(0.f, 10.f));
    Step(2, kDt60);
    EXPECT_NEAR(Pitch(head()), -40.f, 1e-3f);
    input->AddMouseDelta(Vec2(0.f, 1000.f));
    Step(2, kDt60);
    EXPECT_NEAR(cam->currentPitch(), -90.f, 1e-4f);
    // The pitch moves from -90 to -86 with a single pixel, so the surplus of the 1000 pixels
    // before must not have been kept beyond the stop.
    input->AddMouseDelta(Vec2(0.f, -1.f));
    Step(2, kDt60);
    EXPECT_NEAR(cam->currentPitch(), -86.f, 1e-3f) << "moving down lowers the view at once";
    input->AddMouseDelta(Vec2(0.f, -5000.f));
    Step(2, kDt60);
    EXPECT_NEAR(cam->currentPitch(), 90.f, 1e-4f);

    // Looking switched off: no turning, the camera still follows.
    manager->_setCanLook(false);
    // These 50 pixels would be 200 degrees. They must be dropped, not saved up until looking is
    // allowed again.
    input->AddMouseDelta(Vec2(50.f, 0.f));
    Step(2, kDt60);
    EXPECT_NEAR(cam->currentYaw(), 20.f, 1e-3f);
    manager->_setCanLook(true);
    Step(1, kDt60);
    EXPECT_NEAR(cam->currentYaw(), 20.f, 1e-3f) << "only the last frame's motion applies";
}

TEST_F(CameraLookTest, APlayerPlacedAtYawMinusNinetyStartsAtTwoSeventyWithoutTurning) {
    Load(Floor(), "CharacterController", PlatformKind::PC, "", Vec3(0.f), -90.f);
    // Taken before the first step. A controller that began at yaw 0 would swing the player round,
    // and the comparison at the end would show it.
    const Vec3 forward = playerObject->transform().forward();
    Step(3, kDt60);
    EXPECT_NEAR(playerObject->GetComponent<game::CameraPcController>()->currentYaw(), 270.f, 1e-3f);
    EXPECT_TRUE(math::Approx(playerObject->transform().forward(), forward, 1e-4f));
}

TEST_F(CameraLookTest, CameraClosesItsShareOfTheDistanceEachFrame) {
    Load(Floor());
    Step(1, kDt60);
    // Move the rig's target away and watch the holder close in.
    manager->CameraPosition->transform().SetLocalPosition(Vec3(0.f, 0.f, 1.f));
    const Vec3 target = manager->CameraPosition->transform().position();
    float gap = glm::length(target - holder().position());
    ASSERT_NEAR(gap, 1.f, 1e-4f);
    for (int i = 0; i < 3; ++i) {
        Step(1, kDt60);
        const float next = glm::length(target - holder().position());
        // The share is 5 * 0.5 / 60, about 0.042, so the gap goes from 1 to 0.958 to 0.918. Each
        // gap is compared with the one before, as the share is taken of what is left.
        EXPECT_NEAR(next / gap, 1.f - 5.f * 0.5f / 60.f, 1e-4f);  // about 4 % a frame
        gap = next;
    }
    // A share of one or more lands on the target in one frame.
    manager->smoothSpeed = 200.f;
    // The share is now above one and has to be cut to one, or the holder would shoot past the
    // target.
    Step(1, kDt60);
    EXPECT_TRUE(math::Approx(holder().position(), target, 1e-5f));
}

class TouchLookTest : public PlayerFixture {
protected:
    // Returns void because a fatal gtest check needs that. The field is centred at x 600 and 400
    // wide, so it spans x 400 to 800.
    void LoadWithField() {
        // The look field covers the right half of an 800 x 600 screen.
        Load(Floor() + R"(,
            {"name": "LookField", "position": [600, 300, 0], "components": [
              {"type": "ScreenRect", "size": [400, 600]}, {"type": "FixedTouchField"}]})",
             "CharacterController", PlatformKind::Mobile);
        Step(1, kDt60);
        cam = playerObject->GetComponent<game::CameraMobileController>();
        ASSERT_NE(cam, nullptr);
    }
    game::CameraMobileController* cam = nullptr;
};

TEST_F(TouchLookTest, ADragOnTheFieldTurnsSixPointSixSevenDegreesAPixelAndElsewhereNothing) {
    // Locked beforehand, so that the checks after loading show the touch controller releasing the
    // pointer.
    input->SetPointerLocked(true);
    LoadWithField();
    EXPECT_FALSE(input->pointerLocked());
    EXPECT_TRUE(input->pointerVisible());
    EXPECT_EQ(playerObject->GetComponent<game::CameraPcController>(), nullptr);

    // Elsewhere on the screen: no turn.
    input->TouchDown(1, Vec2(100.f, 300.f));
    Step(1, kDt60);
    input->TouchMove(1, Vec2(110.f, 300.f));
    Step(3, kDt60);
    EXPECT_NEAR(cam->currentYaw(), 0.f, 1e-4f);
    input->TouchUp(1);
    Step(1, kDt60);

    // The finger goes down inside the field and gets a step of its own, so the move that follows
    // is a drag of 3 pixels and not a new touch.
    input->TouchDown(2, Vec2(600.f, 300.f));
    Step(1, kDt60);
    input->TouchMove(2, Vec2(603.f, 300.f));
    Step(1, kDt60);  // read
    Step(1, kDt60);  // applied
    EXPECT_NEAR(cam->currentYaw(), 3.f * 200.f / 30.f, 1e-3f);
    EXPECT_NEAR(Yaw(playerObject->transform()), 20.f, 1e-3f);
    // 300 pixels upwards would be 2000 degrees, so the pitch stops at -90 here too.
    input->TouchMove(2, Vec2(603.f, 600.f));
    Step(2, kDt60);
    EXPECT_NEAR(cam->currentPitch(), -90.f, 1e-4f);
}

TEST_F(TouchLookTest, NoFieldInTheLevelMeansNoTurningButTheCameraFollows) {
    Load(Floor(), "CharacterController", PlatformKind::Auto);
    Step(1, kDt60);
    cam = playerObject->GetComponent<game::CameraMobileController>();
    ASSERT_NE(cam, nullptr) << "Auto gets touch look";
    manager->CameraPosition->transform().SetLocalPosition(Vec3(0.f, 0.f, 1.f));
    input->TouchDown(1, Vec2(600.f, 300.f));
    Step(1, kDt60);
    input->TouchMove(1, Vec2(650.f, 300.f));
    Step(3, kDt60);
    EXPECT_NEAR(cam->currentYaw(), 0.f, 1e-4f);
    // Four steps have passed since the target moved 1 away. At about 4 % a step the holder has
    // covered roughly 0.16, well above the bound.
    EXPECT_GT(holder().position().z, 0.05f);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace waymark::test

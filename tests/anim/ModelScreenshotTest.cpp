#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "sdl_gl/OffscreenCapture.h"
#include "waymark/render/Camera.h"
#include "waymark/render/RenderSystem.h"

namespace waymark {
namespace {

// The generated humanoid, side on to the camera, raises its right arm with the "point" clip:
// between two clip times pixels change, and at the pose the hand is where the arm now reaches.
class ModelScreenshotTest : public test::AnimFixture {
protected:
    Image Capture() {
        std::string error;
        if (!capture_) capture_ = OffscreenCapture::Create(&error);
        Image image;
        EXPECT_NE(capture_, nullptr) << error;
        if (capture_) {
            EXPECT_TRUE(capture_->Capture(*world, image, &error)) << error;
        }
        return image;
    }
    Color PixelAt(const Image& image, Vec3 p) {
        const Vec3 s = Camera::main(*world)->WorldToScreenPoint(p);
        return image.At(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
    }
    std::unique_ptr<OffscreenCapture> capture_;
};

// Skin is much redder than it is blue; the grey-blue background is not.
bool IsSkin(Color c) {
    return c.r > c.b + 0.1f && c.r > 0.2f;
}

TEST_F(ModelScreenshotTest, TheHumanoidMovesBetweenClipTimesAndHoldsThePose) {
    Load(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.2, -3], "components": [
            {"type": "Camera", "fieldOfView": 50, "backgroundColor": [0.3, 0.35, 0.45]}]},
        {"name": "Sun", "rotation": [40, 30, 0], "components": [{"type": "Light", "ambient": [0.4, 0.4, 0.4]}]},
        {"name": "Npc", "rotation": [0, 90, 0], "components": [
            {"type": "Model", "model": "assets/models/Humanoid.glb"},
            {"type": "ClipPlayer", "states": [{"name": "point", "loop": false}], "playOnStart": "point"}]}]})");
    world->EnsureSystem<RenderSystem>().SetScreenSize(320, 240);
    Step(1, 0.02f);
    const Image early = Capture();
    Step(1, 0.3f);
    const Image posed = Capture();
    ASSERT_EQ(early.rgba.size(), posed.rgba.size());
    ASSERT_FALSE(early.empty());
    size_t changed = 0;
    for (size_t i = 0; i < early.rgba.size(); i += 4)
        if (std::abs(int(early.rgba[i]) - int(posed.rgba[i])) +
                std::abs(int(early.rgba[i + 2]) - int(posed.rgba[i + 2])) >
            30)
            ++changed;
    EXPECT_GT(changed, 100u);

    // The right hand, 0.52 below the shoulder, swings 80 degrees forward: with the model turned
    // to face +X, from (0, 0.93, -0.22) out to about (0.51, 1.41, -0.22).
    const Vec3 wrist = ModelOf("Npc").FindNode("Hand.R")->transform().position();
    const Vec3 shoulder = ModelOf("Npc").FindNode("UpperArm.R")->transform().position();
    EXPECT_GT(wrist.x, 0.45f);
    const Vec3 palm = wrist + glm::normalize(wrist - shoulder) * 0.05f;
    EXPECT_TRUE(IsSkin(PixelAt(posed, palm)));
    EXPECT_FALSE(IsSkin(PixelAt(early, palm)));
    // The head stays put: skin at its centre in both.
    const Vec3 head =
        ModelOf("Npc").FindNode("Head")->transform().position() + Vec3(0.f, 0.12f, 0.f);
    EXPECT_TRUE(IsSkin(PixelAt(early, head)));
    EXPECT_TRUE(IsSkin(PixelAt(posed, head)));
    // Beside the body, at chest height behind it: background in both.
    EXPECT_FALSE(IsSkin(PixelAt(posed, Vec3(-0.6f, 1.4f, 0.f))));
    WritePng(posed, WAYMARK_BINARY_DIR "/humanoid-point.png", nullptr);
}

}  // namespace
}  // namespace waymark

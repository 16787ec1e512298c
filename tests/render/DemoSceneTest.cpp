#include <gtest/gtest.h>

#include "sdl_gl/OffscreenCapture.h"
#include "support/DemoSession.h"
#include "waymark/core/Log.h"
#include "waymark/render/Camera.h"
#include "waymark/render/Light.h"
#include "waymark/render/Material.h"
#include "waymark/render/RenderSystem.h"
#include "waymark/render/Renderer.h"
#include "waymark/scenes/GameSession.h"

namespace waymark::test {
namespace {

// The demo's physics scene as its main camera shows it: the floor, the ball and the goal's
// trigger area must each be where the scene puts them.
class DemoSceneTest : public ::testing::Test {
protected:
    DemoSceneTest() {}
    ~DemoSceneTest() override {}
    MemoryLogSink log;
};

// True when `c` is close to `expected` lit by some amount of light: the same hue, whatever the
// brightness.
bool SameHue(Color c, Color expected) {
    const Vec3 a = glm::normalize(Vec3(c.r, c.g, c.b) + Vec3(1e-6f));
    const Vec3 b = glm::normalize(Vec3(expected.r, expected.g, expected.b));
    return glm::dot(a, b) > 0.99f;
}

TEST_F(DemoSceneTest, ScreenshotShowsTheFloorTheBallAndTheTriggerArea) {
    GameSession session;
    ASSERT_TRUE(StartDemo(session, "physics"));
    World& world = session.world();
    world.EnsureSystem<RenderSystem>().SetScreenSize(640, 360);
    // The ball has come down the ramp and rolls toward the goal.
    for (int i = 0; i < 160; ++i)
        session.Step(1.f / 60.f);

    std::string error;
    auto capture = OffscreenCapture::Create(&error);
    ASSERT_NE(capture, nullptr) << error;
    Image image;
    ASSERT_TRUE(capture->Capture(world, image, &error)) << error;
    const Camera* cam = Camera::main(world);
    ASSERT_NE(cam, nullptr);
    auto pixel = [&](Vec3 p) {
        const Vec3 s = cam->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0.f);
        return image.At(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
    };
    auto colourOf = [&](const char* path) {
        SceneObject* o = world.FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return o->GetComponent<Renderer>()->material()->color;
    };

    SceneObject* ball = world.FindObject("Ball");
    ASSERT_NE(ball, nullptr);
    const Vec3 ballAt = ball->transform().position();
    ASSERT_GT(ballAt.z, -1.f) << "the ball should have left the ramp by now";
    const Color ballPixel = pixel(ballAt);
    EXPECT_TRUE(SameHue(ballPixel, colourOf("Ball/Visual")))
        << ballPixel.r << " " << ballPixel.g << " " << ballPixel.b;

    // Floor beside the ball's path, clear of the ramp and the goal.
    const Color floorPixel = pixel(Vec3(3.5f, 0.f, 1.f));
    EXPECT_TRUE(SameHue(floorPixel, colourOf("Floor/Visual")))
        << floorPixel.r << " " << floorPixel.g << " " << floorPixel.b;
    EXPECT_FALSE(SameHue(floorPixel, ballPixel));

    // The floor seen through the translucent goal is tinted toward the goal's colour.
    const Color goalPixel = pixel(Vec3(1.5f, 0.f, 4.f));
    EXPECT_GT(goalPixel.b - goalPixel.r, floorPixel.b - floorPixel.r + 0.05f)
        << goalPixel.r << " " << goalPixel.g << " " << goalPixel.b;

    // The sky above it all is the camera's background.
    const Color bg = cam->backgroundColor;
    const Color sky = image.At(image.width / 2, 2);
    EXPECT_NEAR(sky.r, bg.r, 0.01f);
    EXPECT_NEAR(sky.b, bg.b, 0.01f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(DemoSceneTest, TheHallsLampLightsTheFloorAroundIt) {
    GameSession session;
    ASSERT_TRUE(StartDemo(session, "Hall"));
    World& world = session.world();
    world.EnsureSystem<RenderSystem>().SetScreenSize(320, 180);
    // The hall's level protector loads the start-up scene, which brings the hall back: let it
    // settle.
    for (int i = 0; i < 10; ++i)
        session.Step(1.f / 60.f);
    std::string error;
    auto capture = OffscreenCapture::Create(&error);
    ASSERT_NE(capture, nullptr) << error;
    SceneObject* lampObject = world.FindObject("Hall/Lamp");
    ASSERT_NE(lampObject, nullptr);
    Light* lamp = lampObject->GetComponent<Light>();
    ASSERT_NE(lamp, nullptr);
    ASSERT_EQ(lamp->kind, LightKind::Point);
    const Camera* cam = Camera::main(world);
    ASSERT_NE(cam, nullptr);
    auto brightness = [&](Vec3 p) {
        Image image;
        EXPECT_TRUE(capture->Capture(world, image, &error)) << error;
        const Vec3 s = cam->WorldToScreenPoint(p);
        const Color c = image.At(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
        return (c.r + c.g + c.b) / 3.f;
    };
    // The floor below the lamp and a spot beyond its reach, with the lamp on and off.
    const Vec3 below(0.f, 0.f, -1.f), beyond(0.f, 0.f, 8.5f);
    const float litBelow = brightness(below), litBeyond = brightness(beyond);
    lamp->SetEnabled(false);
    session.Step(1.f / 60.f);
    EXPECT_GT(litBelow, brightness(below) + 0.1f);
    EXPECT_NEAR(litBeyond, brightness(beyond), 0.01f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace waymark::test

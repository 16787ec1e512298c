/*
 * Plays a scripted demo at a fixed time step, renders the resulting world off screen, and compares
 * chosen pixels with the colours of the objects expected there. The screen size is set before the
 * capture because world points are projected to that size and then used to index the image. The
 * log sink covers the whole run, so an error anywhere in it fails the test at the end.
 */
#include <gtest/gtest.h>

#include "sdl_gl/OffscreenCapture.h"
#include "support/DemoSession.h"
#include "waymark/app/InputScript.h"
#include "waymark/core/Log.h"
#include "waymark/render/Camera.h"
#include "waymark/render/Material.h"
#include "waymark/render/RenderSystem.h"
#include "waymark/render/Renderer.h"
#include "waymark/scenes/GameSession.h"

namespace waymark::test {
namespace {

// The demo's walk course after its scripted walk, as the player's eyes see it: the main camera
// rides the player's camera holder, and the end wall, the floor and the last platform are where
// the scene puts them.
class PlayerViewTest : public ::testing::Test {
protected:
    PlayerViewTest() {}
    ~PlayerViewTest() override {}
    MemoryLogSink log;
};

// Compares direction only, so lighting may darken a surface: (0.2, 0, 0) matches (0.8, 0, 0). The
// small offset keeps a black pixel from being divided by zero length, and 0.99 allows roughly
// eight degrees between the two. The expected colour must not be black.
bool SameHue(Color c, Color expected) {
    const Vec3 a = glm::normalize(Vec3(c.r, c.g, c.b) + Vec3(1e-6f));
    const Vec3 b = glm::normalize(Vec3(expected.r, expected.g, expected.b));
    return glm::dot(a, b) > 0.99f;
}

TEST_F(PlayerViewTest, AfterTheWalkTheEyesSeeTheEndWallTheFloorAndThePlatform) {
    GameSession session;
    ASSERT_TRUE(StartDemo(session, "Walk", "walk.txt"));
    World& world = session.world();
    world.EnsureSystem<RenderSystem>().SetScreenSize(640, 360);
    // 800 steps of a sixtieth of a second are about 13.3 seconds of play.
    for (int i = 0; i < 800; ++i)
        session.Step(1.f / 60.f);

    std::string error;
    auto capture = OffscreenCapture::Create(&error);
    ASSERT_NE(capture, nullptr) << error;
    Image image;
    ASSERT_TRUE(capture->Capture(world, image, &error)) << error;

    const Camera* cam = Camera::main(world);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(&cam->object(), world.FindObject("CameraHolder")) << "the detached holder";
    SceneObject* eyes = world.FindObject("Player/CameraRoot/HeadBob/Shake/CameraPosition");
    ASSERT_NE(eyes, nullptr);
    EXPECT_LT(glm::length(cam->transform().position() - eyes->transform().position()), 0.1f)
        << "the camera has caught up with the eyes";

    auto pixel = [&](Vec3 p) {
        // Screen y grows upward from the bottom while image rows count down from the top, so y = 0
        // lands on row 359. A positive z means the point is in front of the camera.
        const Vec3 s = cam->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0.f);
        EXPECT_GE(s.x, 0.f);
        EXPECT_LT(s.x, 640.f);
        EXPECT_GE(s.y, 0.f);
        EXPECT_LT(s.y, 360.f);
        return image.At(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
    };
    auto colourOf = [&](const char* path) {
        SceneObject* o = world.FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return o->GetComponent<Renderer>()->material()->color;
    };
    struct Spot {
        Vec3 at;
        const char* visual;
    };
    // Each point has to lie on a visible part of the object named beside it; moving that object in
    // the level means moving its point too.
    for (const Spot& s :
         {Spot{Vec3(-0.5f, 2.5f, 40.f), "End Wall/Visual"}, Spot{Vec3(-1.f, 0.f, 39.3f), "Floor"},
          Spot{Vec3(-1.f, 0.8f, 37.8f), "Platform"}}) {
        const Color c = pixel(s.at);
        EXPECT_TRUE(SameHue(c, colourOf(s.visual)))
            << s.visual << ": " << c.r << " " << c.g << " " << c.b;
    }
    const Color bg = cam->backgroundColor;
    const Color sky = image.At(4, 150);  // past the wall's left end
    EXPECT_NEAR(sky.r, bg.r, 0.01f);
    EXPECT_NEAR(sky.b, bg.b, 0.01f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace waymark::test

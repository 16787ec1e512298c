/*
 * Each test places a few unit shapes in the world, takes an offscreen shot through the fixture's
 * camera and reads single pixels at the screen positions of chosen world points. The expected
 * values are wide brightness bounds, or a comparison with another pixel, so they tell which
 * surface was hit without fixing its exact shade. Later shots in a test reuse the same world, so a
 * change to the camera, a renderer or the render system carries on into the shots after it.
 */
#include <gtest/gtest.h>

#include "sdl_gl/OffscreenCapture.h"
#include "support/GlSceneFixture.h"
#include "waymark/render/Camera.h"
#include "waymark/render/Material.h"
#include "waymark/render/RenderSystem.h"
#include "waymark/render/Renderer.h"
#include "waymark/render/Texture.h"

namespace waymark::test {
namespace {

// Draws small scenes offscreen and reads the pixels back.
class GlRenderTest : public GlSceneFixture {
protected:
    // Pure red and pure green share no channel, so a pixel's r and g are enough to tell which
    // surface it shows.
    GlRenderTest() {
        red = MakeMaterial("Red", Color{1.f, 0.f, 0.f, 1.f});
        green = MakeMaterial("Green", Color{0.f, 1.f, 0.f, 1.f});
    }
    Material* red = nullptr;
    Material* green = nullptr;
};

TEST_F(GlRenderTest, DrawsLitMaterialColoursInFrontOfTheBackground) {
    Add("Floor", MeshKind::Plane, Vec3(0.f), Vec3(20.f, 1.f, 20.f), green);
    Add("Ball", MeshKind::Sphere, Vec3(0.f, 0.5f, 0.f), Vec3(1.f), red);
    const Image image = Shoot();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);

    const Color ball = PixelAt(image, *camera, Vec3(0.f, 0.5f, 0.f));
    EXPECT_GT(ball.r, 0.4f);
    EXPECT_LT(ball.g, 0.1f);
    const Color floor = PixelAt(image, *camera, Vec3(3.f, 0.f, 3.f));
    EXPECT_GT(floor.g, 0.4f);
    EXPECT_LT(floor.r, 0.1f);
    const Color sky = image.At(kWidth / 2, 0);
    // An exact match is possible because 0 and 1 survive the 8-bit image unchanged; it also shows
    // that no light is applied to the background.
    EXPECT_EQ(sky, (Color{0.f, 0.f, 1.f, 1.f})) << "the top row is above the horizon";
    // The light comes from above: the ball's top is brighter than its underside.
    const Color top = PixelAt(image, *camera, Vec3(0.f, 0.95f, -0.2f));
    // Both points lie about 0.49 from the ball's centre, one toward its top and one toward its
    // underside on the camera's side.
    const Color bottom = PixelAt(image, *camera, Vec3(0.f, 0.15f, -0.35f));
    EXPECT_GT(top.r, bottom.r);
}

TEST_F(GlRenderTest, BackFacesAreCulledAndNearerSurfacesHideFartherOnes) {
    Add("Floor", MeshKind::Plane, Vec3(0.f), Vec3(20.f, 1.f, 20.f), green);
    Add("Wall", MeshKind::Box, Vec3(0.f, 0.5f, 0.f), Vec3(1.f), red);
    Add("Hidden", MeshKind::Box, Vec3(0.f, 0.5f, 3.f), Vec3(0.5f), green);
    Image image = Shoot();
    EXPECT_GT(PixelAt(image, *camera, Vec3(0.f, 0.5f, -0.5f)).r, 0.4f)
        << "the near box covers the one behind it";

    // From below, the floor shows its back and is not drawn.
    camera->transform().SetPosition(Vec3(0.f, -3.f, -6.f));
    camera->transform().LookAt(Vec3(0.f, 0.f, 4.f));
    image = Shoot();
    // The line from the camera to this point stays below y = 0 until it ends there, and both boxes
    // stand above the floor, so neither can cover it. Pure background means the floor's underside
    // was skipped.
    EXPECT_EQ(PixelAt(image, *camera, Vec3(2.f, 0.f, 6.f)), (Color{0.f, 0.f, 1.f, 1.f}));
}

TEST_F(GlRenderTest, TexturesAndLightmapsTintTheMaterial) {
    // Both textures are used through their addresses, so they must outlive the last shot here.
    // With a single texel, the texture coordinates at the point read make no difference.
    Texture blueTexture(Image{1, 1, {0, 0, 255, 255}});
    Texture greyLightmap(Image{1, 1, {128, 128, 128, 255}});
    Material* white = MakeMaterial("White", Color{1.f, 1.f, 1.f, 1.f});
    Material* textured = MakeMaterial("Textured", Color{1.f, 1.f, 1.f, 1.f});
    textured->texture = &blueTexture;
    Add("Floor", MeshKind::Plane, Vec3(0.f), Vec3(20.f, 1.f, 20.f), white);
    Add("Left", MeshKind::Box, Vec3(-1.5f, 0.5f, 0.f), Vec3(1.f), textured);
    Renderer& right = Add("Right", MeshKind::Box, Vec3(1.5f, 0.5f, 0.f), Vec3(1.f), white);
    const Vec3 rightFront(1.5f, 0.5f, -0.5f);

    Image image = Shoot();
    const Color plain = PixelAt(image, *camera, rightFront);
    const Color blue = PixelAt(image, *camera, Vec3(-1.5f, 0.5f, -0.5f));
    EXPECT_GT(blue.b, 0.3f);
    EXPECT_LT(blue.r, 0.05f) << "the texture multiplies the white material";

    world->GetSystem<RenderSystem>()->SetLightmaps({{nullptr, &greyLightmap}});
    right.lightmapIndex = 0;
    image = Shoot();
    const Color tinted = PixelAt(image, *camera, rightFront);
    // 128 / 255 is about 0.5, so a face that read 0.6 without the lightmap must now read between
    // 0.27 and 0.33.
    EXPECT_NEAR(tinted.r, plain.r * 0.5f, 0.03f);
    right.lightmapIndex = 3;  // a slot the scene does not have: drawn untinted
    image = Shoot();
    EXPECT_NEAR(PixelAt(image, *camera, rightFront).r, plain.r, 0.01f);
}

TEST_F(GlRenderTest, TranslucentMaterialsBlendOverWhatIsBehind) {
    Material* glass = MakeMaterial("Area", Color{1.f, 1.f, 1.f, 0.5f});
    Add("Floor", MeshKind::Plane, Vec3(0.f), Vec3(20.f, 1.f, 20.f), green);
    Add("Ball", MeshKind::Sphere, Vec3(0.f, 0.5f, 0.f), Vec3(1.f), red);
    Add("Area", MeshKind::Box, Vec3(0.f, 1.f, -2.f), Vec3(3.f, 2.f, 1.f), glass);
    const Image image = Shoot();
    const Color ball = PixelAt(image, *camera, Vec3(0.f, 0.5f, 0.f));
    EXPECT_GT(ball.r, 0.4f) << "the ball shows through";
    // The same ball with nothing in front reads below 0.1 green in the first test, so this much
    // green has to come from the white area.
    EXPECT_GT(ball.g, 0.15f) << "tinted by the white area in front";
}

TEST_F(GlRenderTest, ScreenshotsFollowTheScreenSizeAndNeedAMainCamera) {
    world->GetSystem<RenderSystem>()->SetScreenSize(100, 50);
    Image image = Shoot();
    EXPECT_EQ(image.width, 100);
    EXPECT_EQ(image.height, 50);

    camera->object().SetTag("Untagged");
    Step();
    std::string error;
    ASSERT_NE(capture_, nullptr);
    EXPECT_FALSE(capture_->Capture(*world, image, &error));
    EXPECT_NE(error.find("no main camera"), std::string::npos);
    EXPECT_FALSE(capture_->CaptureToPng(*world, "/nonexistent-dir/x.png", &error));
}

}  // namespace
}  // namespace waymark::test

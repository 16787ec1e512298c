#include <gtest/gtest.h>

#include "support/GlSceneFixture.h"

namespace waymark::test {
namespace {

// The camera's sky behind everything, and textures repeated across a surface or laid on by
// world position.
class SkyAndTilingTest : public GlSceneFixture {
protected:
    void Look(float pitch) {
        camera->transform().SetPosition(Vec3(0.f, 1.f, 0.f));
        camera->transform().SetRotation(math::Euler(Vec3(pitch, 0.f, 0.f)));
    }
    static bool Near(Color a, Color b, float tolerance = 0.04f) {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
               std::abs(a.b - b.b) < tolerance;
    }
    Color Centre(const Image& image) const { return image.At(kWidth / 2, kHeight / 2); }
};

TEST_F(SkyAndTilingTest, TheGradientSkyShowsItsColoursUpAtTheHorizonAndDown) {
    AddLight("Sun", LightKind::Directional, Vec3(0.f), Vec3(0.f, -1.f, -1.f));  // behind the view
    camera->sky = CameraSky::Gradient;
    camera->skyTopColor = Color{0.8f, 0.f, 0.f, 1.f};
    camera->skyHorizonColor = Color{0.f, 0.8f, 0.f, 1.f};
    camera->skyBottomColor = Color{0.f, 0.f, 0.8f, 1.f};
    const struct {
        float pitch;  // positive looks down
        Color expected;
        float tolerance;  // the horizon's band is thin: a pixel's height off it shows
    } cases[] = {{-90.f, camera->skyTopColor, 0.04f},
                 {0.f, camera->skyHorizonColor, 0.3f},
                 {90.f, camera->skyBottomColor, 0.04f}};
    for (const auto& c : cases) {
        Look(c.pitch);
        const Color seen = Centre(Shoot());
        EXPECT_TRUE(Near(seen, c.expected, c.tolerance))
            << "pitch " << c.pitch << ": " << seen.r << " " << seen.g << " " << seen.b;
    }
    // The sky stays behind what is drawn; Off clears to the background colour.
    Look(0.f);
    Add("Box", MeshKind::Box, Vec3(0.f, 1.f, 3.f), Vec3(1.f),
        MakeMaterial("White", Color{1.f, 1.f, 1.f, 1.f}));
    const Color box = Centre(Shoot());
    EXPECT_GT(box.r, 0.2f);
    EXPECT_NEAR(box.r, box.b, 0.05f) << "the box, not the green horizon";
    camera->sky = CameraSky::Off;
    EXPECT_EQ(Shoot().At(kWidth / 2, 2), (Color{0.f, 0.f, 1.f, 1.f}));
}

TEST_F(SkyAndTilingTest, ThePanoramaSkyPutsItsTopRowOverheadAndAMissingOneFallsBack) {
    // Top row white, bottom row black.
    Texture panorama(Image{1, 2, {255, 255, 255, 255, 0, 0, 0, 255}});
    camera->sky = CameraSky::Texture;
    camera->skyTexture = &panorama;
    auto print = [](Color c) {
        return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
    };
    Look(-90.f);
    Color c = Centre(Shoot());
    EXPECT_TRUE(Near(c, Color{1.f, 1.f, 1.f, 1.f})) << print(c);
    Look(90.f);
    c = Centre(Shoot());
    EXPECT_TRUE(Near(c, Color{0.f, 0.f, 0.f, 1.f})) << print(c);
    camera->skyTexture = nullptr;
    c = Centre(Shoot());
    EXPECT_TRUE(Near(c, camera->skyBottomColor)) << "the gradient instead " << print(c);
}

TEST_F(SkyAndTilingTest, TexturesRepeatByTilingOrByWorldSize) {
    // Two texels: red on the left half, green on the right.
    Texture halves(Image{2, 1, {255, 0, 0, 255, 0, 255, 0, 255}});
    Material* m = MakeMaterial("Halves", Color{1.f, 1.f, 1.f, 1.f});
    m->texture = &halves;
    Add("Light", MeshKind::Plane, Vec3(0.f), Vec3(8.f, 1.f, 8.f), m);
    camera->transform().SetPosition(Vec3(0.f, 6.f, 0.f));
    camera->transform().SetRotation(math::Euler(Vec3(90.f, 0.f, 0.f)));
    auto redAt = [&](const Image& image, float x) {
        const Color c = PixelAt(image, Vec3(x, 0.f, 0.f));
        return c.r > c.g;
    };
    const struct {
        Vec2 tiling;
        float worldTiling;
        bool red[4];  // at x = 0.25, 0.75, 1.25, 1.75
    } cases[] = {
        {Vec2(1.f), 0.f, {false, false, false, false}},     // once across 8 units: all right half
        {Vec2(8.f, 1.f), 0.f, {true, false, true, false}},  // a repeat a unit
        {Vec2(1.f), 1.f, {true, false, true, false}},       // a repeat a world unit
        {Vec2(1.f), 2.f, {true, true, false, false}},       // a repeat every two
    };
    for (const auto& c : cases) {
        m->tiling = c.tiling;
        m->worldTiling = c.worldTiling;
        world->FindObject("Light")->GetComponent<Renderer>()->SetMaterial(m);
        const Image image = Shoot();
        const float xs[] = {0.25f, 0.75f, 1.25f, 1.75f};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(redAt(image, xs[i]), c.red[i])
                << "tiling " << c.tiling.x << ", world " << c.worldTiling << ", x " << xs[i];
    }
}

}  // namespace
}  // namespace waymark::test

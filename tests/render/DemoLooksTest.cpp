/*
 * Renders one offscreen picture of a demo scene and judges it by small samples instead of a stored
 * image. Measure() projects a world point through the scene's camera and reduces the square of
 * pixels around it to a mean colour and a spread of brightness. The test then compares the mean
 * with loose rules for each hue, and the spread with a floor that a flat colour would not reach.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "sdl_gl/OffscreenCapture.h"
#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/render/Camera.h"
#include "waymark/render/RenderSystem.h"

namespace waymark::test {
namespace {

// demo/scenes/Looks.scene.json, the demo's generated textures, lamps and sky in one room, as its
// camera shows it: each surface is where the scene puts it, in its material's colours, and
// textured (its pixels vary), not flat.
class DemoLooksTest : public WorldFixture {};

struct Patch {
    Color mean{0.f, 0.f, 0.f, 1.f};
    float spread = 0.f;  // standard deviation of the brightness
};

// Samples a square of 2 * half + 1 pixels a side: with half = 6 that is 13 x 13 = 169 pixels. The
// point must be in front of the camera and at least half a square away from the picture's edges.
Patch Measure(const Image& image, const Camera& cam, Vec3 at, int half) {
    const Vec3 s = cam.WorldToScreenPoint(at);
    EXPECT_GT(s.z, 0.f);
    EXPECT_TRUE(s.x >= half && s.x < image.width - half && s.y >= half && s.y < image.height - half)
        << "off the picture: " << s.x << ", " << s.y;
    // Screen y counts up and image rows count down: in a picture 360 high, y = 100 is row 259.
    const int cx = static_cast<int>(s.x), cy = image.height - 1 - static_cast<int>(s.y);
    Patch p;
    float sum = 0.f, squares = 0.f;
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            const Color c = image.At(x, y);
            p.mean.r += c.r;
            p.mean.g += c.g;
            p.mean.b += c.b;
            const float b = (c.r + c.g + c.b) / 3.f;
            sum += b;
            squares += b * b;
            ++n;
        }
    p.mean.r /= n;
    p.mean.g /= n;
    p.mean.b /= n;
    // The mean of the squares less the square of the mean. With half the pixels at 0.4 and half at
    // 0.6 that is 0.26 - 0.25 = 0.01, a spread of 0.1. On a flat patch rounding can leave it just
    // below zero, and the max keeps the root from giving NaN.
    p.spread = std::sqrt(std::max(squares / n - (sum / n) * (sum / n), 0.f));
    return p;
}

TEST_F(DemoLooksTest, EverySurfaceIsTexturedInItsColoursUnderTheSky) {
    // Set before the scene is loaded, so that its assets are looked up under the demo folder.
    world->AddSystem<LevelAssets>().SetRoot(WAYMARK_SOURCE_DIR "/demo", &world->settings());
    std::ifstream in(WAYMARK_SOURCE_DIR "/demo/scenes/Looks.scene.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto errors = LoadLevelSnippet(*world, text.str());
    // The message is evaluated only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    world->EnsureSystem<RenderSystem>().SetScreenSize(640, 360);
    Step();
    std::string error;
    auto capture = OffscreenCapture::Create(&error);
    ASSERT_NE(capture, nullptr) << error;
    Image image;
    ASSERT_TRUE(capture->Capture(*world, image, &error)) << error;
    // Relies on the scene having an active camera tagged MainCamera.
    const Camera& cam = *Camera::main(*world);

    enum Hue { Blue, Green, Brown, Grey };
    // Each point lies on the surface it names. The sky has none, so its point is taken relative to
    // the camera, and it is not asked to vary.
    const struct {
        const char* what;
        Vec3 at;
        Hue hue;
        bool textured;
    } cases[] = {
        {"wood floor", Vec3(0.f, 0.05f, -1.f), Brown, true},
        {"plaster wall", Vec3(-3.9f, 1.2f, 2.f), Grey, true},
        {"stone wall", Vec3(-2.5f, 1.2f, 4.85f), Grey, true},
        {"grass through the doorway", Vec3(0.f, 0.0f, 9.f), Green, true},
        {"crate", Vec3(-2.4f, 0.45f, 1.6f), Brown, true},
        {"sky", cam.transform().position() + Vec3(0.f, 4.f, 10.f), Blue, false},
    };
    for (const auto& c : cases) {
        const Patch p = Measure(image, cam, c.at, 6);
        const Color m = p.mean;
        SCOPED_TRACE(c.what);
        // The rules compare channels with one another, so they hold over a range of lighting; only
        // grey also needs a minimum brightness.
        switch (c.hue) {
            case Blue:
                EXPECT_GT(m.b, m.r + 0.1f);
                break;
            case Green:
                EXPECT_GT(m.g, m.r + 0.05f);
                EXPECT_GT(m.g, m.b + 0.05f);
                break;
            case Brown:
                EXPECT_GT(m.r, m.g + 0.05f);
                EXPECT_GT(m.g, m.b + 0.02f);
                break;
            case Grey:  // pale, though a lamp may warm it
                EXPECT_LT(std::max({m.r, m.g, m.b}) - std::min({m.r, m.g, m.b}), 0.3f);
                EXPECT_GT(std::min({m.r, m.g, m.b}), 0.25f);
                break;
        }
        if (c.textured) {
            EXPECT_GT(p.spread, 0.01f) << "a flat colour, not a texture";
        }
    }
}

}  // namespace
}  // namespace waymark::test

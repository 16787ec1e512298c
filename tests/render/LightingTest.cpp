/*
 * Each test lights a small scene, shoots it and compares brightness at world points whose distance
 * or angle to the light is known. Where a feature is switched on or off, an earlier pixel or shot
 * serves as the baseline, and the scene stays the same apart from that switch. The white floor
 * comes from the fixture, and tests that would be disturbed by it deactivate it. Scenes lit by
 * lamps start with DarkAmbient(), so that surfaces out of reach read almost black.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/GlSceneFixture.h"
#include "waymark/render/Fog.h"
#include "waymark/render/RenderQueue.h"

namespace waymark::test {
namespace {

// Small scenes whose pixels show what shadows, lights, fog, antialiasing and the colour path do.
class LightingTest : public GlSceneFixture {
protected:
    LightingTest() {
        white = MakeMaterial("White", Color{1.f, 1.f, 1.f, 1.f});
        floor = &Add("Floor", MeshKind::Plane, Vec3(0.f), Vec3(30.f, 1.f, 30.f), white);
    }
    // A light that gives the scene its ambient and nothing else, for scenes lit by lamps only.
    void DarkAmbient() {
        Light& l = AddLight("Ambient", LightKind::Directional, Vec3(0.f), Vec3(0.f, -1.f, 0.f));
        l.intensity = 0.f;
        // Without a black ambient, the checks that unlit places stay below 0.01 could not hold.
        l.ambient = Color{0.f, 0.f, 0.f, 1.f};
    }
    Material* white = nullptr;
    Renderer* floor = nullptr;
};

TEST_F(LightingTest, ABoxShadowsTheFloorWhereTheSunsRaysSayAndTheFlagsTurnItOff) {
    // Rays run +x and down at 2:1, so the floating box's shadow lands one unit to its right.
    AddLight("Sun", LightKind::Directional, Vec3(0.f), Vec3(1.f, -2.f, 0.f));
    Renderer& box = Add("Box", MeshKind::Box, Vec3(0.f, 2.f, 0.f), Vec3(1.f), white);
    // The box spans x -0.5 to 0.5 and y 1.5 to 2.5, and a ray moves half a unit in x for each unit
    // it falls. Its lower left edge lands at -0.5 + 0.75 = 0.25 and its upper right edge at 0.5 +
    // 1.25 = 1.75, so x = 1 is well inside the shadow while -1 and 2.3 are clear of it.
    const Vec3 inShadow(1.f, 0.f, 0.f), outside(-1.f, 0.f, 0.f);

    Image image = Shoot();
    const float lit = Brightness(PixelAt(image, outside));
    EXPECT_LT(Brightness(PixelAt(image, inShadow)), lit - 0.25f);
    EXPECT_GT(Brightness(PixelAt(image, Vec3(2.3f, 0.f, 0.f))), lit - 0.02f)
        << "beyond the shadow's far edge the floor is lit";

    box.castShadows = false;
    image = Shoot();
    EXPECT_NEAR(Brightness(PixelAt(image, inShadow)), lit, 0.02f);

    // The previous flag is restored before the next is cleared, here and below, so each of the
    // three has to remove the shadow by itself.
    box.castShadows = true;
    floor->receiveShadows = false;
    image = Shoot();
    EXPECT_NEAR(Brightness(PixelAt(image, inShadow)), lit, 0.02f);

    Light* sun = world->FindObject("Sun")->GetComponent<Light>();
    floor->receiveShadows = true;
    sun->shadows = false;
    image = Shoot();
    EXPECT_NEAR(Brightness(PixelAt(image, inShadow)), lit, 0.02f);
}

TEST_F(LightingTest, APointLightLightsAWallWithinItsRangeAndNotBeyond) {
    DarkAmbient();
    Add("Wall", MeshKind::Box, Vec3(0.f, 1.f, 2.f), Vec3(12.f, 4.f, 0.2f), white);
    Light& lamp = AddLight("Lamp", LightKind::Point, Vec3(0.f, 1.f, 1.f), Vec3(0.f, 1.f, 2.f));
    // The lamp is 0.9 from the wall's face, so a range of 3 reaches sqrt(9 - 0.81), about 2.86,
    // along it. The cases at 2 and 3.5 lie on either side of that limit.
    lamp.range = 3.f;
    const Image image = Shoot();
    // The wall's face is 0.9 from the lamp straight ahead.
    const struct {
        float x;
        bool lit;
    } cases[] = {{0.f, true}, {1.5f, true}, {2.f, true}, {3.5f, false}, {5.f, false}};
    // Starts above the brightness a pixel can show, so the first lit case passes the fading check.
    // The cases must stay ordered from nearest to farthest, as each lit one is compared with the
    // one before.
    float previous = 2.f;
    for (const auto& c : cases) {
        const float b = Brightness(PixelAt(image, Vec3(c.x, 1.f, 1.9f)));
        if (c.lit) {
            EXPECT_GT(b, 0.08f) << "x = " << c.x;
            EXPECT_LT(b, previous) << "fades with distance, x = " << c.x;
            previous = b;
        } else {
            EXPECT_LT(b, 0.01f) << "beyond the range, x = " << c.x;
        }
    }
}

// Lamps along one long wall (one object): each lights its own stretch in its own colour, and
// where two reach, their light adds up.
TEST_F(LightingTest, SeveralLampsLightOneWallEachInItsColour) {
    DarkAmbient();
    Add("Wall", MeshKind::Box, Vec3(0.f, 1.f, 2.f), Vec3(14.f, 4.f, 0.2f), white);
    const struct {
        float x;
        Color color;
    } lamps[] = {{-3.f, Color{1.f, 0.f, 0.f, 1.f}},
                 {0.f, Color{0.f, 1.f, 0.f, 1.f}},
                 {3.f, Color{0.f, 0.f, 1.f, 1.f}}};
    for (const auto& l : lamps) {
        Light& lamp = AddLight("Lamp", LightKind::Point, Vec3(l.x, 1.f, 1.f), Vec3(l.x, 1.f, 2.f));
        lamp.color = l.color;
        // At 0.9 from the wall each lamp reaches about 1.79 along it. The spot facing a lamp is
        // 3.13 from its neighbour, out of range, while the midpoint is 1.75 from both.
        lamp.range = 2.f;
    }
    const Image image = Shoot();
    for (const auto& l : lamps) {
        const Color c = PixelAt(image, Vec3(l.x, 1.f, 1.9f));
        // Each lamp has one pure channel, so this product picks that channel from the pixel and
        // the sum less it is light from elsewhere. For the red lamp, a pixel of (0.6, 0, 0.01)
        // gives 0.6 of its own and 0.01 foreign.
        const float own = l.color.r * c.r + l.color.g * c.g + l.color.b * c.b;
        EXPECT_GT(own, 0.3f) << "x = " << l.x;
        EXPECT_LT(c.r + c.g + c.b - own, 0.02f) << "only its own lamp reaches x = " << l.x;
    }
    // Between two lamps' ranges both reach a little: red and green together.
    const Color between = PixelAt(image, Vec3(-1.5f, 1.f, 1.9f));
    EXPECT_GT(between.r, 0.02f);
    EXPECT_GT(between.g, 0.02f);
    EXPECT_LT(between.b, 0.01f);
}

TEST_F(LightingTest, ASpotLightsItsConeWithASoftEdgeAndCastsShadows) {
    DarkAmbient();
    Light& spot = AddLight("Spot", LightKind::Spot, Vec3(0.f, 4.f, 0.f), Vec3(0.f));
    spot.spotAngle = 40.f;  // the cone meets the floor 1.46 units from its centre
    spot.range = 8.f;
    Image image = Shoot();
    const float centre = Brightness(PixelAt(image, Vec3(0.f, 0.f, 0.f)));
    // Seen from the spot, 4 units up, these points lie about 12.7, 18.7 and 23 degrees off its
    // axis. The cone ends at 20, half of spotAngle, so they fall inside, in the soft edge and
    // outside.
    const float inside = Brightness(PixelAt(image, Vec3(0.9f, 0.f, 0.f)));
    const float edge = Brightness(PixelAt(image, Vec3(1.35f, 0.f, 0.f)));
    const float outside = Brightness(PixelAt(image, Vec3(1.7f, 0.f, 0.f)));
    EXPECT_GT(centre, 0.3f);
    EXPECT_GT(inside, 0.3f);
    EXPECT_LT(edge, inside - 0.05f) << "the edge fades";
    EXPECT_GT(edge, outside + 0.01f);
    EXPECT_LT(outside, 0.01f);

    Add("Blocker", MeshKind::Box, Vec3(0.f, 2.f, 0.f), Vec3(0.4f), white);
    image = Shoot();
    EXPECT_LT(Brightness(PixelAt(image, Vec3(0.f, 0.f, 0.f))), centre * 0.3f)
        << "the box between the spot and the floor shadows its centre";
    // The blocker's top is 1.8 below the spot and 0.2 wide to each side, so its shadow on the
    // floor reaches 0.2 * 4 / 1.8, about 0.44. The point at 0.9 must keep its light.
    EXPECT_NEAR(Brightness(PixelAt(image, Vec3(0.9f, 0.f, 0.f))), inside, 0.02f);
}

TEST_F(LightingTest, FogFadesFarSurfacesTowardItsColourAndTheCamerasOwnFogWins) {
    AddLight("Sun", LightKind::Directional, Vec3(0.f), Vec3(0.3f, -1.f, 0.5f));
    floor->object().SetActive(false);
    Add("Near", MeshKind::Box, Vec3(0.f, 0.5f, 0.f), Vec3(1.f), white);
    Add("Far", MeshKind::Box, Vec3(0.f, 2.f, 40.f), Vec3(6.f), white);
    const Vec3 nearFace(0.f, 0.5f, -0.5f), farFace(0.f, 2.f, 37.f);
    // Taken before a Fog exists; the later shots are measured against it.
    const Image clear = Shoot();

    SceneObject& weather = Create("Weather");
    Fog& fog = weather.AddComponent<Fog>();
    fog.color = Color{0.5f, 0.5f, 0.5f, 1.f};
    fog.start = 10.f;
    fog.end = 50.f;
    Image image = Shoot();
    EXPECT_NEAR(PixelAt(image, nearFace).r, PixelAt(clear, nearFace).r, 0.01f)
        << "nearer than the start";
    // Fog mixes linear light, so the expected colour is mixed the same way.
    const float amount = fog.Amount(glm::length(farFace - camera->transform().position()));
    // The 2.2 power turns screen values into linear light and the 1 / 2.2 power turns the mix
    // back. A clear value of 0.9 with an amount of 0.8 gives about 0.61, where mixing the screen
    // values directly would give 0.58.
    const float expected =
        std::pow(glm::mix(std::pow(PixelAt(clear, farFace).r, 2.2f), std::pow(0.5f, 2.2f), amount),
                 1.f / 2.2f);
    EXPECT_NEAR(PixelAt(image, farFace).r, expected, 0.03f);
    EXPECT_LT(std::abs(PixelAt(image, farFace).r - 0.5f),
              std::abs(PixelAt(clear, farFace).r - 0.5f) * 0.3f);

    // The far face is more than 37 units away, where ordinary exponential fog at this density
    // leaves about exp(-18.5) of the surface's own light, practically nothing.
    fog.mode = FogMode::Exponential;
    fog.density = 0.5f;
    image = Shoot();
    EXPECT_NEAR(PixelAt(image, farFace).r, 0.5f, 0.01f) << "dense fog hides the far box";

    // The dense fog on the weather object stays active, so the far box can only return to its
    // clear colour if the camera's Off takes precedence.
    camera->object().AddComponent<Fog>().mode = FogMode::Off;
    image = Shoot();
    EXPECT_NEAR(PixelAt(image, farFace).r, PixelAt(clear, farFace).r, 0.01f);
}

TEST_F(LightingTest, MultisamplingGivesIntermediateValuesAlongEdges) {
    camera->backgroundColor = Color{0.f, 0.f, 0.f, 1.f};
    floor->object().SetActive(false);
    Material* glow = MakeMaterial("Glow", Color{0.f, 0.f, 0.f, 1.f});
    // Black albedo with white emission gives the box one flat value on all its faces. Against a
    // black sky, a value in between can then only come from an edge.
    glow->emission = Color{1.f, 1.f, 1.f, 1.f};
    Renderer& box = Add("Box", MeshKind::Box, Vec3(0.f, 0.5f, 0.f), Vec3(2.f), glow);
    // Turned on two axes so that its outline runs aslant to the pixel grid and crosses many
    // pixels.
    box.transform().SetLocalEulerAngles(Vec3(0.f, 30.f, 20.f));
    auto between = [](const Image& image) {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const float b = Brightness(image.At(x, y));
                n += b > 0.1f && b < 0.8f;
            }
        return n;
    };
    world->settings().msaaSamples = 1;
    EXPECT_EQ(between(Shoot()), 0) << "without samples an edge pixel is all box or all sky";
    world->settings().msaaSamples = 4;
    EXPECT_GT(between(Shoot()), 100);
}

TEST_F(LightingTest, TheColourPathKeepsMidGreyMidGrey) {
    // Lit by a white ambient only, a surface shows its own colour; a texture's pixels and a
    // material's colour are sRGB, as painted, and so is what reaches the screen.
    Light& l = AddLight("Light", LightKind::Directional, Vec3(0.f), Vec3(0.f, -1.f, 0.f));
    // With no direct light, the angle of a face to the light has no effect on what it shows.
    l.intensity = 0.f;
    l.ambient = Color{1.f, 1.f, 1.f, 1.f};
    Texture grey(Image{1, 1, {128, 128, 128, 255}});
    Material* textured = MakeMaterial("Textured", Color{1.f, 1.f, 1.f, 1.f});
    textured->texture = &grey;
    Material* plain = MakeMaterial("Plain", Color{0.5f, 0.5f, 0.5f, 1.f});
    Material* glowing = MakeMaterial("Glowing", Color{0.f, 0.f, 0.f, 1.f});
    glowing->emission = Color{0.5f, 0.5f, 0.5f, 1.f};
    Add("Textured", MeshKind::Box, Vec3(-2.f, 0.5f, 0.f), Vec3(1.f), textured);
    Add("Plain", MeshKind::Box, Vec3(0.f, 0.5f, 0.f), Vec3(1.f), plain);
    Add("Glowing", MeshKind::Box, Vec3(2.f, 0.5f, 0.f), Vec3(1.f), glowing);
    const Image image = Shoot();
    // The tolerance is two and a half steps of an 8-bit channel, room for rounding but not for a
    // missed or doubled sRGB conversion.
    EXPECT_NEAR(PixelAt(image, Vec3(-2.f, 0.5f, -0.5f)).r, 128 / 255.f, 2.5f / 255.f);
    EXPECT_NEAR(PixelAt(image, Vec3(0.f, 0.5f, -0.5f)).r, 0.5f, 2.5f / 255.f);
    EXPECT_NEAR(PixelAt(image, Vec3(2.f, 0.5f, -0.5f)).r, 0.5f, 2.5f / 255.f)
        << "emission shows as given, black albedo and all";

    camera->exposure = 0.5f;
    const Image darker = Shoot();
    // If the exposure halves linear light, a grey of 0.5 comes out near 0.37, since the screen
    // value falls less than the light does.
    EXPECT_LT(PixelAt(darker, Vec3(0.f, 0.5f, -0.5f)).r, 0.4f);
}

TEST_F(LightingTest, ANormalMapTurnsTheSurfaceTowardItsTilt) {
    // Normals tilted 45 degrees toward +u (+x on a floor plane): brighter than the flat floor
    // under a light from +x, darker under one from -x.
    Texture tilted(Image{1, 1, {218, 128, 218, 255}});
    Material* bumpy = MakeMaterial("Bumpy", Color{1.f, 1.f, 1.f, 1.f});
    bumpy->normalMap = &tilted;
    floor->object().SetActive(false);
    Add("Flat", MeshKind::Plane, Vec3(-1.5f, 0.f, 0.f), Vec3(2.f, 1.f, 2.f), white);
    Add("Bumpy", MeshKind::Plane, Vec3(1.5f, 0.f, 0.f), Vec3(2.f, 1.f, 2.f), bumpy);
    Light& sun = AddLight("Sun", LightKind::Directional, Vec3(0.f), Vec3(-1.f, -1.f, 0.f));
    sun.shadows = false;
    // Shadows and ambient are both off, so the two planes differ only by the angle at which the
    // light meets their normals.
    sun.ambient = Color{0.f, 0.f, 0.f, 1.f};
    Image image = Shoot();
    // Toward this light the tilted normal has a cosine of 1 and the flat one 0.71.
    EXPECT_GT(Brightness(PixelAt(image, Vec3(1.5f, 0.f, 0.f))),
              Brightness(PixelAt(image, Vec3(-1.5f, 0.f, 0.f))) + 0.05f);

    // Mirrors the light in x. The tilted normal is now at right angles to it, cosine 0, while the
    // flat plane keeps 0.71, which is why the margin below can be wider than the one above.
    sun.transform().LookAt(sun.transform().position() + Vec3(1.f, -1.f, 0.f));
    image = Shoot();
    EXPECT_LT(Brightness(PixelAt(image, Vec3(1.5f, 0.f, 0.f))),
              Brightness(PixelAt(image, Vec3(-1.5f, 0.f, 0.f))) - 0.2f);
}

}  // namespace
}  // namespace waymark::test

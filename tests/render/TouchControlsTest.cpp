#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/GlSceneFixture.h"
#include "support/LevelSnippet.h"
#include "waymark/input/InputSystem.h"

namespace waymark::test {
namespace {

// demo/templates/TouchControls.template.json on a 1280 x 720 screen: the round stick and buttons
// are drawn over the view, and a finger dragging the knob moves it and pushes the stick.
class TouchControlsTest : public GlSceneFixture {
protected:
    TouchControlsTest() {
        world->EnsureSystem<RenderSystem>().SetScreenSize(1280, 720);
        world->EnsureSystem<InputSystem>().SetScreenSize(Vec2(1280.f, 720.f));
        world->AddSystem<LevelAssets>().SetRoot(WAYMARK_SOURCE_DIR "/demo", &world->settings());
        std::ifstream in(WAYMARK_SOURCE_DIR "/demo/templates/TouchControls.template.json");
        std::stringstream text;
        text << in.rdbuf();
        errors = LoadLevelSnippet(*world, text.str());
    }
    // Brightness above the blue background at a screen point (pixels, y up).
    float Lift(const Image& image, int x, int y) {
        return Brightness(image.At(x, image.height - 1 - y)) - Brightness(Color{0, 0, 1, 1});
    }
    std::vector<std::string> errors;
};

TEST_F(TouchControlsTest, TheRoundStickAndButtonsShowAndTheKnobFollowsTheFinger) {
    ASSERT_TRUE(errors.empty()) << errors.front();
    Image image = Shoot();
    ASSERT_EQ(image.width, 1280);
    EXPECT_GT(Lift(image, 160, 160), 0.3f) << "the knob";
    EXPECT_GT(Lift(image, 160, 70), 0.05f) << "the stick's ring, inside its circle";
    EXPECT_NEAR(Lift(image, 65, 65), 0.f, 0.01f) << "outside the circle, in its box's corner";
    EXPECT_GT(Lift(image, 1280 - 90, 90), 0.2f) << "the jump button";
    EXPECT_GT(Lift(image, 1280 - 210, 110), 0.1f) << "the use button";
    EXPECT_GT(Lift(image, 1280 - 50, 720 - 50), 0.15f) << "the pause button";

    InputSystem& input = world->EnsureSystem<InputSystem>();
    input.TouchDown(1, Vec2(160.f, 160.f));
    Step();
    input.TouchMove(1, Vec2(160.f, 300.f));  // up, past the stick's range of 70
    image = Shoot();
    EXPECT_GT(Lift(image, 160, 225), 0.3f) << "the knob moved up its full range";
    EXPECT_LT(Lift(image, 160, 160), 0.3f) << "and left the centre";
    const Vec2 stick = input.frame().Value(*ParseControlPath("<Gamepad>/leftStick"));
    EXPECT_NEAR(stick.x, 0.f, 1e-4f);
    EXPECT_NEAR(stick.y, 1.f, 1e-4f);
}

}  // namespace
}  // namespace waymark::test

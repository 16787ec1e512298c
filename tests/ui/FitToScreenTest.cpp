// A touch layout made for a landscape window, fitted to smaller screens: its groups shrink toward
// their corners, presses land where the elements are drawn, and the stick's knob follows the
// finger and rests where its group puts it, also after the screen turns.

#include <gtest/gtest.h>

#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/core/SceneObject.h"
#include "waymark/input/InputControls.h"
#include "waymark/input/InputSystem.h"
#include "waymark/ui/FitToScreen.h"
#include "waymark/ui/ScreenRect.h"

namespace waymark::test {
namespace {

// Two groups, each 90 up from the bottom, pinned to the left and right corners. Both scale against
// a 660 x 420 reference, so they share one factor on a given screen. Their widths add up to 680,
// so it is the stick and the buttons that have to stay clear of each other, not the groups'
// rectangles.
constexpr const char* kLayout = R"({"objects": [
  {"name": "Controls", "components": [
    {"type": "ScreenRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "raycastTarget": false}]},
  {"name": "Left", "parent": "Controls", "position": [0, 90, 0], "components": [
    {"type": "ScreenRect", "pivot": [0, 0], "size": [300, 320], "raycastTarget": false},
    {"type": "FitToScreen", "referenceSize": [660, 420], "minScale": 0.4}]},
  {"name": "Stick", "parent": "Controls/Left", "position": [160, 130, 0], "components": [
    {"type": "ScreenRect", "size": [200, 200], "raycastTarget": false}]},
  {"name": "Knob", "parent": "Controls/Left/Stick", "components": [
    {"type": "ScreenRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [96, 96]},
    {"type": "OnScreenStick", "controlPath": "<Gamepad>/leftStick", "movementRange": 70}]},
  {"name": "Right", "parent": "Controls", "position": [0, 90, 0], "components": [
    {"type": "ScreenRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "size": [380, 240], "raycastTarget": false},
    {"type": "FitToScreen", "referenceSize": [660, 420], "minScale": 0.4}]},
  {"name": "Jump", "parent": "Controls/Right", "position": [-90, 60, 0], "components": [
    {"type": "ScreenRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "size": [100, 100]},
    {"type": "OnScreenButton", "controlPath": "<Keyboard>/space"}]}
]})";

class FitToScreenTest : public WorldFixture {
protected:
    // The size is set before the objects exist, so their first frame already fits the groups to
    // it. ASSERT_TRUE returns from this helper only: after a failed load the test body still goes
    // on.
    void Load(Vec2 screen) {
        world->EnsureSystem<InputSystem>().SetScreenSize(screen);
        auto errors = LoadLevelSnippet(*world, kLayout);
        ASSERT_TRUE(errors.empty()) << errors.front();
        Step();
    }
    // The path must name an object with a ScreenRect, as both lookups are dereferenced at once.
    const ScreenRect& Rect(const char* path) {
        return *world->FindObject(path)->GetComponent<ScreenRect>();
    }
    Vec2 Centre(const char* path) { return (Rect(path).min() + Rect(path).max()) * 0.5f; }
    InputSystem& input() { return world->EnsureSystem<InputSystem>(); }
    Vec2 StickValue() { return input().frame().Value(*ParseControlPath("<Gamepad>/leftStick")); }
};

TEST_F(FitToScreenTest, TheScaleIsTheSmallerRatioWithinItsBounds) {
    // Built without an object or world: ScaleFor works from the screen passed in and the
    // component's fields. For 1280 x 720 the ratios are 1.94 and 1.71, held to 1; for 100 x 100
    // they are 0.15 and 0.24, raised to 0.4.
    FitToScreen fit;
    fit.referenceSize = Vec2(660.f, 420.f);
    fit.minScale = 0.4f;
    struct Case {
        Vec2 screen;
        float scale;
    } cases[] = {
        {{1280.f, 720.f}, 1.f},           // large enough: its own size
        {{390.f, 844.f}, 390.f / 660.f},  // a phone held upright: the width decides
        {{844.f, 390.f}, 390.f / 420.f},  // held sideways: the height decides
        {{100.f, 100.f}, 0.4f},           // never below the least
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(fit.ScaleFor(c.screen), c.scale) << c.screen.x << "x" << c.screen.y;
}

TEST_F(FitToScreenTest, AtItsOwnSizeTheLayoutIsWhereItsNumbersPutIt) {
    Load(Vec2(1280.f, 720.f));
    EXPECT_EQ(Centre("Controls/Left/Stick"), Vec2(160.f, 220.f));
    EXPECT_EQ(Centre("Controls/Right/Jump"), Vec2(1280.f - 90.f, 150.f));
    EXPECT_EQ(Rect("Controls/Right/Jump").max() - Rect("Controls/Right/Jump").min(),
              Vec2(100.f, 100.f));
}

TEST_F(FitToScreenTest, OnAPhoneHeldUprightTheGroupsShrinkTowardTheirCornersApart) {
    Load(Vec2(390.f, 844.f));
    const float s = 390.f / 660.f;
    const Vec2 stick = Centre("Controls/Left/Stick");
    EXPECT_NEAR(stick.x, 160.f * s, 1e-3f);
    // The 90 belongs to the group's own position in the unscaled Controls, so only the 130 inside
    // the group shrinks: 90 + 76.8 = 166.8.
    EXPECT_NEAR(stick.y, 90.f + 130.f * s, 1e-3f);
    const ScreenRect& jump = Rect("Controls/Right/Jump");
    EXPECT_NEAR(jump.max().x - jump.min().x, 100.f * s, 1e-3f);
    EXPECT_NEAR(Centre("Controls/Right/Jump").x, 390.f - 90.f * s, 1e-3f);
    // The stick ends at 260 * s = 153.6 and the right group starts at 390 - 380 * s = 165.5.
    EXPECT_LT(Rect("Controls/Left/Stick").max().x, Rect("Controls/Right").min().x)
        << "the stick and the buttons do not overlap";

    // A finger on the knob drags it; the range shrinks with the layout.
    input().TouchDown(1, stick);
    Step();
    // 200 is far past the range of 70 * s = 41.4, so the value stops at 1 and the knob at 41.4
    // from the centre.
    input().TouchMove(1, stick + Vec2(0.f, 200.f));
    Step();
    EXPECT_NEAR(StickValue().y, 1.f, 1e-4f);
    EXPECT_NEAR(Centre("Controls/Left/Stick/Knob").y, stick.y + 70.f * s, 1e-3f)
        << "the knob at its full range, drawn under the finger's direction";
    // Half the shrunk range, 20.7 to the right, reads as 0.5.
    input().TouchMove(1, stick + Vec2(70.f * s * 0.5f, 0.f));
    Step();
    EXPECT_NEAR(StickValue().x, 0.5f, 1e-3f);
    input().TouchUp(1, stick);
    Step();
    EXPECT_EQ(StickValue(), Vec2(0.f));
    EXPECT_NEAR(Centre("Controls/Left/Stick/Knob").x, stick.x, 1e-3f) << "back at rest";
    EXPECT_NEAR(Centre("Controls/Left/Stick/Knob").y, stick.y, 1e-3f);

    // The screen turns: the groups refit, and the knob rests on its stick's new place.
    input().SetScreenSize(Vec2(844.f, 390.f));
    Step(2);
    // Now the height decides: 390 / 420 = 0.929 against 844 / 660 = 1.28.
    const float t = 390.f / 420.f;
    const Vec2 turned = Centre("Controls/Left/Stick");
    EXPECT_NEAR(turned.y, 90.f + 130.f * t, 1e-3f);
    EXPECT_NEAR(Centre("Controls/Left/Stick/Knob").x, turned.x, 1e-3f);
    EXPECT_NEAR(Centre("Controls/Left/Stick/Knob").y, turned.y, 1e-3f);
    // 30 from the centre is still on the knob, whose half width is 48 * t = 44.6. The value counts
    // from the stick's centre, not from where the finger landed, so the press alone gives 30 / 65
    // = 0.46.
    input().TouchDown(2, turned + Vec2(30.f, 0.f));
    Step();
    EXPECT_NEAR(StickValue().x, 30.f / (70.f * t), 1e-3f) << "pressed where it is drawn";
}

}  // namespace
}  // namespace waymark::test

// Interface elements and the components built on them, driven as a level does: layout on
// differently shaped screens, controls under the pointer and the keyboard, the pause screen,
// the screen fade and the element tweens.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdl_gl/OffscreenCapture.h"
#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/core/SceneObject.h"
#include "waymark/game/logic/FunctionEvent.h"
#include "waymark/game/progress/Pausing.h"
#include "waymark/game/ui/FadeOutIn.h"
#include "waymark/game/ui/VisualElementFade.h"
#include "waymark/game/ui/VisualElementRotation.h"
#include "waymark/game/ui/VisualElementScale.h"
#include "waymark/input/InputSystem.h"
#include "waymark/render/RenderSystem.h"
#include "waymark/render/Texture.h"
#include "waymark/ui/Button.h"
#include "waymark/ui/InterfaceSystem.h"
#include "waymark/ui/ScreenImage.h"
#include "waymark/ui/ScreenRect.h"
#include "waymark/ui/Slider.h"
#include "waymark/ui/TextLabel.h"
#include "waymark/ui/Toggle.h"

namespace waymark::test {
namespace {

// The input system is made before any level loads, so a test can set the screen size and feed
// pointer and keys at will.
class InterfaceTest : public WorldFixture {
protected:
    InterfaceTest() { input = &world->EnsureSystem<InputSystem>(); }
    void Load(const std::string& json) {
        auto errors = LoadLevelSnippet(*world, json);
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    // The path must lead to an object that holds a T. EXPECT_NE is used as ASSERT_NE cannot return
    // from a function with a result; it puts the path into the failure message.
    template <class T>
    T& Get(const char* path) {
        SceneObject* o = world->FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return *o->GetComponent<T>();
    }
    void Tap(Key key) {
        input->SetKey(key, true);
        Step();
        input->SetKey(key, false);
        Step();
    }
    InputSystem* input = nullptr;
};

// Bar stretches along the bottom: anchored from 0 to 1 across, its width is the screen's plus -40,
// so at 1280 it spans 20 to 1260. Ok hangs on Bar's right middle, 10 inward: right edge 1250, left
// 1170, and 20 either side of y 70. Taller or wider screens change only the x values.
TEST_F(InterfaceTest, AnchoredLayoutFitsPortraitLandscapeAndDesktop) {
    Load(R"({"objects": [
      {"name": "Bar", "position": [0, 20, 0], "components": [
        {"type": "ScreenRect", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [-40, 100]}]},
      {"name": "Ok", "parent": "Bar", "position": [-10, 0, 0], "components": [
        {"type": "ScreenRect", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5], "size": [80, 40]}]}
    ]})");
    const struct {
        Vec2 screen;
        Vec2 barMin, barMax, okMin, okMax;
    } cases[] = {
        {{1280, 720}, {20, 20}, {1260, 120}, {1170, 50}, {1250, 90}},
        {{720, 1280}, {20, 20}, {700, 120}, {610, 50}, {690, 90}},
        {{2560, 1080}, {20, 20}, {2540, 120}, {2450, 50}, {2530, 90}},
    };
    // No frame runs between the new screen size and the reads, so the rectangles have to follow
    // the size without one.
    for (const auto& c : cases) {
        input->SetScreenSize(c.screen);
        const ScreenRect& bar = Get<ScreenRect>("Bar");
        const ScreenRect& ok = Get<ScreenRect>("Bar/Ok");
        EXPECT_EQ(bar.min(), c.barMin) << c.screen.x;
        EXPECT_EQ(bar.max(), c.barMax) << c.screen.x;
        EXPECT_EQ(ok.min(), c.okMin) << c.screen.x;
        EXPECT_EQ(ok.max(), c.okMax) << c.screen.x;
    }
}

// The log stands in for a listener: Say prints "changed" for the slider and the toggle, Go prints
// "clicked" for the button, so the lines show how often a list fired.
TEST_F(InterfaceTest, ControlsAnswerThePointerAndNotifyOnlyOnChange) {
    Load(R"({"objects": [
      {"name": "Say", "components": [{"type": "Debuging", "DebugText": "changed"}]},
      {"name": "Go", "components": [{"type": "Debuging", "DebugText": "clicked"}]},
      {"name": "Volume", "position": [200, 100, 0], "components": [
        {"type": "ScreenRect", "size": [200, 20]},
        {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 50,
         "onValueChanged": [{"target": "Say", "component": "Debuging", "operation": "_Toggle"}]}]},
      {"name": "Loud", "position": [200, 200, 0], "components": [
        {"type": "ScreenRect", "size": [40, 40]},
        {"type": "Toggle", "onValueChanged": [{"target": "Say", "component": "Debuging", "operation": "_Toggle"}]}]},
      {"name": "Button", "position": [200, 300, 0], "components": [
        {"type": "ScreenRect", "size": [100, 40]},
        {"type": "Button", "onClick": [{"target": "Go", "component": "Debuging", "operation": "_Toggle"}]}]},
      {"name": "Caption", "parent": "Button", "components": [
        {"type": "ScreenRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        {"type": "TextLabel", "text": "Go"}]}
    ]})");
    Step();
    Slider& slider = Get<Slider>("Volume");
    // 50 is the value the level gave, so it changes nothing; 150 is cut to 100 and notifies; the
    // later 100 is no change again.
    slider.SetValue(50.f);
    slider.SetValue(150.f);
    EXPECT_EQ(slider.value, 100.f) << "held within the range";
    slider.SetValue(100.f);
    EXPECT_EQ(Infos(), (std::vector<std::string>{"changed"})) << "one change, one notification";

    log.lines.clear();
    // The track runs from 100 to 300, the slider being 200 wide about x = 200. Pressing at 150
    // sets 25, dragging to 250 sets 75, and the release changes nothing, hence two lines.
    input->MoveMouseTo({150, 100});  // a quarter along the track
    input->SetMouseButton(MouseButton::Left, true);
    Step();
    input->MoveMouseTo({250, 100});
    Step();
    input->SetMouseButton(MouseButton::Left, false);
    Step();
    EXPECT_FLOAT_EQ(slider.value, 75.f);
    EXPECT_EQ(Infos().size(), 2u) << "the press and the drag";

    log.lines.clear();
    const struct {
        Vec2 down, up;
        const char* expect;
    } clicks[] = {
        {{200, 200}, {200, 200}, "changed"},  // toggle on
        {{200, 300}, {200, 300}, "clicked"},  // on the caption: reaches the button
        {{200, 300}, {600, 600}, nullptr},    // released off the button: no click
    };
    for (const auto& c : clicks) {
        log.lines.clear();
        input->MoveMouseTo(c.down);
        input->SetMouseButton(MouseButton::Left, true);
        Step();
        // The move and the release come in the same frame, so the button has to judge the release
        // by the pointer's new place.
        input->MoveMouseTo(c.up);
        input->SetMouseButton(MouseButton::Left, false);
        Step();
        EXPECT_EQ(Infos(),
                  c.expect ? std::vector<std::string>{c.expect} : std::vector<std::string>{});
    }
    // Only the first row touched the toggle, so it was flipped once from off.
    EXPECT_TRUE(Get<Toggle>("Loud").isOn);

    // Touch presses the button too.
    log.lines.clear();
    // The finger brings its own id and position; the mouse was left at 600, 600 by the last row.
    input->TouchDown(7, {200, 300});
    Step();
    input->TouchUp(7, {200, 300});
    Step();
    EXPECT_EQ(Infos(), (std::vector<std::string>{"clicked"}));
}

// The pause screen of a level: Escape (the Pause action) pauses and shows it over a dialog
// prompt; the arrow keys move among its buttons only; Enter on Resume resumes and hides it.
TEST_F(InterfaceTest, PauseScreenOpensWithEscapeAndIsWorkedByTheKeyboard) {
    // Two lists close the loop: InputKeyCode toggles Pausing, and Pausing shows or hides Menu,
    // which starts inactive. The menu's controls stand at 50, -10 and -70 from the screen's
    // middle, top to bottom. Behind is a button outside the menu, there to be passed over by the
    // arrow keys.
    Load(R"({"objects": [
      {"name": "Input", "components": [{"type": "InputManager"}]},
      {"name": "Say", "components": [{"type": "Debuging", "DebugText": "settings"}]},
      {"name": "PauseKey", "components": [
        {"type": "InputKeyCode", "inputAction": {"action": "Player/Pause"},
         "onInputActivated": [{"target": "Pause", "component": "Pausing", "operation": "_Toggle"}]}]},
      {"name": "Pause", "components": [{"type": "Pausing",
        "OnPause": [{"target": "Menu", "component": "ScreenRect", "operation": "SetVisible", "argument": true}],
        "OnResume": [{"target": "Menu", "component": "ScreenRect", "operation": "SetVisible", "argument": false}]}]},
      {"name": "Behind", "position": [640, 100, 0], "components": [
        {"type": "ScreenRect", "size": [100, 40]}, {"type": "Button"}]},
      {"name": "Menu", "active": false, "components": [
        {"type": "ScreenRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "pivot": [0, 0], "sortOrder": 10},
        {"type": "ScreenImage", "color": [0, 0, 0, 0.8]}]},
      {"name": "Resume", "parent": "Menu", "position": [0, 50, 0], "components": [
        {"type": "ScreenRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [200, 40]},
        {"type": "Button", "onClick": [{"target": "Pause", "component": "Pausing", "operation": "_Toggle"}]}]},
      {"name": "Settings", "parent": "Menu", "position": [0, -10, 0], "components": [
        {"type": "ScreenRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [200, 40]},
        {"type": "Button", "onClick": [{"target": "Say", "component": "Debuging", "operation": "_Toggle"}]}]},
      {"name": "Volume", "parent": "Menu", "position": [0, -70, 0], "components": [
        {"type": "ScreenRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [200, 40]},
        {"type": "Slider", "maxValue": 10, "wholeNumbers": true, "value": 5}]}
    ]})");
    Step();
    InterfaceSystem& ui = world->EnsureSystem<InterfaceSystem>();
    // From here to the last Enter game time stands still, so focus, clicks and slider steps must
    // work with a time scale of 0.
    Tap(Key::Escape);
    EXPECT_EQ(world->time().timeScale, 0.f);
    EXPECT_TRUE(world->FindObject("Menu")->activeSelf());

    Tap(Key::DownArrow);  // the first key takes the focus to the top-most control of the menu
    EXPECT_EQ(ui.focused(), &Get<Button>("Menu/Resume"));
    Tap(Key::DownArrow);
    Tap(Key::DownArrow);
    EXPECT_EQ(ui.focused(), static_cast<Selectable*>(&Get<Slider>("Menu/Volume")));
    Tap(Key::DownArrow);  // nothing further down in the menu; the button behind stays out
    EXPECT_EQ(ui.focused(), static_cast<Selectable*>(&Get<Slider>("Menu/Volume")));
    // With wholeNumbers the step is 1: 5 becomes 6.
    Tap(Key::RightArrow);
    EXPECT_EQ(Get<Slider>("Menu/Volume").value, 6.f) << "left and right step a focused slider";
    // Up from Volume is Settings, whose click logs the line; the next Up reaches Resume, whose
    // click toggles Pausing back.
    Tap(Key::UpArrow);
    Tap(Key::Enter);
    EXPECT_EQ(Infos(), (std::vector<std::string>{"settings"}));
    Tap(Key::UpArrow);
    Tap(Key::Enter);
    EXPECT_EQ(world->time().timeScale, 1.f);
    EXPECT_FALSE(world->FindObject("Menu")->activeSelf());
}

// fadeSpeed is opacity per second: 0.5 takes 1 / 0.5 = 2 s, or 100 frames of 0.02 s at 0.01 each.
// The level gives the image opacity 1, so that reading 0 after the first frame shows the component
// cleared it.
TEST_F(InterfaceTest, FadeReachesFullBlackAfterOneOverSpeedAndFadesBackIn) {
    Load(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": [1, 1, 1, 1]}]},
      {"name": "Black", "components": [
        {"type": "ScreenRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "pivot": [0, 0]},
        {"type": "ScreenImage", "color": [0, 0, 0, 1]}]},
      {"name": "Fader", "components": [{"type": "FadeOutIn", "FadeImage": "Black", "fadeSpeed": 0.5}]}
    ]})");
    Step();
    auto& fade = Get<game::FadeOutIn>("Fader");
    auto& image = Get<ScreenImage>("Black");
    EXPECT_EQ(image.color.a, 0.f) << "transparent from the first frame, whatever the level gave";
    fade._FadeOut();
    Step(99);
    EXPECT_LT(image.color.a, 1.f);
    Step();
    EXPECT_GE(image.color.a, 1.f - 1e-5f) << "opaque 2 s after _FadeOut at speed 0.5";

    // The interface is laid out by the input system's size and the picture made at the render
    // system's, so both must agree for the image to cover it.
    input->SetScreenSize({64, 32});
    world->EnsureSystem<RenderSystem>().SetScreenSize(64, 32);
    std::string error;
    // Where no capture can be made the pixels go unchecked and the fade goes on.
    if (auto capture = OffscreenCapture::Create(&error)) {
        Image img;
        ASSERT_TRUE(capture->Capture(*world, img, &error)) << error;
        // Three bytes add up to 0 only if each is 0. The camera clears to white, so a gap in the
        // cover or a visible transparency would show.
        for (size_t i = 0; i < img.rgba.size(); i += 4)
            ASSERT_EQ(img.rgba[i] + img.rgba[i + 1] + img.rgba[i + 2], 0) << "full black";
    }

    fade._FadeIn();
    // The first frame of fading in takes off 0.01, to about 0.99; 99 frames leave about 0.01, and
    // the hundredth brings it to 0 within rounding.
    Step();
    EXPECT_GT(image.color.a, 0.95f) << "opaque at once";
    Step(98);
    EXPECT_GT(image.color.a, 0.f);
    Step();
    EXPECT_LE(image.color.a, 1e-5f);
    fade._FadeOut();  // from the slightly negative opacity left, without a jump
    Step(25);
    EXPECT_NEAR(image.color.a, 0.25f, 0.02f);
}

// A message label: SetText from a list shows the text, which clears itself `clearAfter` seconds
// of game time after the last SetText (a second message gets its full time), and draws its
// background only while it has text.
TEST_F(InterfaceTest, MessageLabelClearsItselfAfterTheLastTextAndWaitsWhilePaused) {
    // Message covers the whole screen over a white camera, so its black background can be read
    // from a single pixel. Two FunctionEvents set different texts, so that the label shows which
    // call came last.
    Load(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": [1, 1, 1, 1]}]},
      {"name": "Message", "components": [
        {"type": "ScreenRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "pivot": [0, 0]},
        {"type": "TextLabel", "clearAfter": 1, "backgroundColor": [0, 0, 0, 1]}]},
      {"name": "Pickup", "components": [{"type": "FunctionEvent", "OnEvent": [
        {"target": "Message", "component": "TextLabel", "operation": "SetText", "argument": "Picked up: the key"}]}]},
      {"name": "Choice", "components": [{"type": "FunctionEvent", "OnEvent": [
        {"target": "Message", "component": "TextLabel", "operation": "SetText", "argument": "You asked for the key"}]}]}
    ]})");
    auto& label = Get<TextLabel>("Message");
    Step();
    Get<game::FunctionEvent>("Pickup")._Trigger();
    EXPECT_EQ(label.text, "Picked up: the key");
    Step(25);  // 0.5 s
    Get<game::FunctionEvent>("Choice")._Trigger();
    Step(30);  // 1.1 s after the first: its clearing has passed and left the second alone
    EXPECT_EQ(label.text, "You asked for the key");
    // 0.6 s of the second message's 1 s have passed. The 100 paused frames must use up none of the
    // 0.4 s left.
    world->time().timeScale = 0.f;
    Step(100);
    EXPECT_EQ(label.text, "You asked for the key") << "game time stands still while paused";
    world->time().timeScale = 1.f;
    // 30 + 21 frames are 1.02 s of game time since the second text, one frame past its limit.
    Step(21);
    EXPECT_EQ(label.text, "");

    input->SetScreenSize({64, 32});
    world->EnsureSystem<RenderSystem>().SetScreenSize(64, 32);
    std::string error;
    auto capture = OffscreenCapture::Create(&error);
    // Without a capture the test is marked skipped here, with its timing checks already done.
    if (!capture) GTEST_SKIP() << error;
    Image img;
    ASSERT_TRUE(capture->Capture(*world, img, &error)) << error;
    EXPECT_EQ(img.rgba[0] + img.rgba[1] + img.rgba[2], 3 * 255) << "no background without text";
    label.SetText("Locked");
    ASSERT_TRUE(capture->Capture(*world, img, &error)) << error;
    EXPECT_EQ(img.rgba[0] + img.rgba[1] + img.rgba[2], 0) << "the background behind the text";
}

// Three components on Hud find Badge by name, though it is a grandchild, and run side by side: the
// turn and the scale take 1 s, the fade waits 1 s and then takes 2. Each drives another field of
// the element, so they do not disturb each other.
TEST_F(InterfaceTest, ElementTweensFadeTurnAndScaleTheNamedElement) {
    Load(R"({"objects": [
      {"name": "Say", "components": [{"type": "Debuging", "DebugText": "started"}]},
      {"name": "Done", "components": [{"type": "Debuging", "DebugText": "completed"}]},
      {"name": "Hud", "components": [
        {"type": "ScreenRect"}, {"type": "InterfaceDocument"},
        {"type": "VisualElementFade", "_name": "Badge", "_from": 0, "_to": 1, "_duration": 2,
         "_delay": 1, "_initOnStart": true,
         "_onStart": [{"target": "Say", "component": "Debuging", "operation": "_Toggle"}],
         "_onComplete": [{"target": "Done", "component": "Debuging", "operation": "_Toggle"}]},
        {"type": "VisualElementRotation", "_name": "Badge", "_from": 0, "_to": 360, "_duration": 1,
         "_initOnStart": true},
        {"type": "VisualElementScale", "_name": "Badge", "_from": [0, 0], "_to": [1, 1],
         "_duration": 1, "_ease": "OutBack", "_initOnStart": true}]},
      {"name": "Frame", "parent": "Hud", "components": [{"type": "ScreenRect"}]},
      {"name": "Badge", "parent": "Hud/Frame", "components": [{"type": "ScreenRect"}]}
    ]})");
    Step();
    ScreenRect& badge = Get<ScreenRect>("Hud/Frame/Badge");
    // The fade's _from is applied before its delay is over, or the badge would show until then.
    EXPECT_EQ(badge.opacity, 0.f) << "invisible at once";
    float maxScale = 0.f;
    // 50 frames are 1 s. The overshoot is gone by the end, so the largest scale has to be caught
    // along the way.
    for (int i = 0; i < 50; ++i) {
        Step();
        maxScale = std::max(maxScale, badge.scale.x);
        // The 25th frame, 0.5 s: half of 360 degrees.
        if (i == 24) {
            EXPECT_NEAR(badge.rotation, 180.f, 0.01f) << "constant speed";
        }
    }
    EXPECT_EQ(badge.rotation, 360.f);
    EXPECT_GT(maxScale, 1.05f) << "OutBack overshoots";
    EXPECT_EQ(badge.scale, Vec2(1.f));
    // The fade's _onStart fires at the end of the delay, not when the component starts; the other
    // two have no lists to log.
    EXPECT_EQ(Infos(), (std::vector<std::string>{"started"})) << "after the 1 s delay";
    Step(100);
    EXPECT_EQ(badge.opacity, 1.f);
    EXPECT_EQ(Infos(), (std::vector<std::string>{"started", "completed"}));

    // A name the document lacks: one error line, no events.
    log.lines.clear();
    auto& missing = world->FindObject("Say")->AddComponent<game::VisualElementRotation>();
    missing._name = "Nope";
    world->FindObject("Say")->AddComponent<game::VisualElementFade>()._name = "Nope";
    // Ten frames and still one line each: the failed lookup is reported once, in the order the
    // components were added.
    Step(10);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"VisualElementRotation:_name : Is not valid.",
                                                  "VisualElementFade:_name : Is not valid."}));
    EXPECT_TRUE(Infos().empty());
}

}  // namespace
}  // namespace waymark::test

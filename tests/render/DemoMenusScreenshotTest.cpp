// The demo game's title and pause screens as a player sees them, checked by region and colour:
// where each part of the menu must be and what colour it shows there (the 1280 x 720 screen of
// a headless run, rows counted from the top).

#include <gtest/gtest.h>

#include <string>

#include "sdl_gl/OffscreenCapture.h"
#include "support/DemoSession.h"
#include "support/ScreenRegions.h"
#include "waymark/core/Log.h"
#include "waymark/scenes/GameSession.h"

namespace waymark::test {
namespace {

class DemoMenusScreenshotTest : public ::testing::Test {
protected:
    DemoMenusScreenshotTest() {}
    ~DemoMenusScreenshotTest() override {}

    void Shoot(Image& image) {
        std::string error;
        if (!capture) capture = OffscreenCapture::Create(&error);
        ASSERT_NE(capture, nullptr) << error;
        ASSERT_TRUE(capture->Capture(session.world(), image, &error)) << error;
        ASSERT_EQ(image.width, 1280);
        ASSERT_EQ(image.height, 720);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            session.Step(1.f / 60.f);
    }

    MemoryLogSink log;
    GameSession session;
    std::unique_ptr<OffscreenCapture> capture;
};

const Color kOrange{0.85f, 0.6f, 0.2f, 1}, kBlue{0.3f, 0.45f, 0.75f, 1},
    kRed{0.6f, 0.25f, 0.25f, 1}, kWhite{1, 1, 1, 1}, kGold{1, 0.86f, 0.5f, 1};

// The title once it has faded in, the lodge's lamp lighting its wall a moment later, then black
// as Start fades it out (the focus frame too).
TEST_F(DemoMenusScreenshotTest, TitleShowsNameMenuAndVersionThenFadesToBlack) {
    ASSERT_TRUE(StartDemoWithScript(session, "110 key tap downArrow\n120 key tap enter\n"));
    Run(50);
    Image img;
    Shoot(img);
    // The name, two lines of gold glyphs in the upper left: text, not a filled box.
    const int name = CountPixels(img, 40, 50, 520, 180, kGold, 0.12f);
    EXPECT_GT(name, 2000);
    EXPECT_LT(name, 480 * 130 / 2);
    // Start (orange), Settings and Website (blue), Quit (red), one under the other; each
    // button mostly its colour around its white caption.
    struct Button {
        const char* name;
        int top;
        Color color;
    } buttons[] = {{"Start", 267, kOrange},
                   {"Settings", 337, kBlue},
                   {"Website", 407, kBlue},
                   {"Quit", 477, kRed}};
    for (const Button& b : buttons) {
        EXPECT_GT(ShareOf(img, 40, b.top, 380, b.top + 56, b.color, 0.06f), 0.8f) << b.name;
        EXPECT_GT(CountPixels(img, 150, b.top + 10, 270, b.top + 46, kWhite, 0.2f), 60) << b.name;
    }
    EXPECT_LT(ShareOf(img, 40, 547, 380, 603, kBlue, 0.06f), 0.01f) << "nothing under Quit";
    // The version label in the lower right corner, white glyphs over the scene.
    EXPECT_GT(CountPixels(img, 1100, 688, 1268, 712, kWhite, 0.25f), 40);
    // The menu's shade darkens the left of the screen against the lit scene on the right.
    EXPECT_LT(MeanBrightness(img, 0, 620, 560, 680), MeanBrightness(img, 700, 620, 1260, 680));

    // The wall right of the door in moonlight (the dark lightmap set), then in the lamp's warm
    // light (the bright set) once the lamp is lit, 1.2 s after the start.
    auto wall = [&](const Image& i, float Color::*channel) {
        double sum = 0;
        for (int y = 300; y < 360; ++y)
            for (int x = 860; x < 940; ++x)
                sum += i.At(x, y).*channel;
        return sum / (60 * 80);
    };
    EXPECT_GT(wall(img, &Color::b), 1.5 * wall(img, &Color::r)) << "moonlight";
    Run(60);
    Image lit;
    Shoot(lit);
    EXPECT_GT(wall(lit, &Color::r), 1.2 * wall(lit, &Color::b)) << "lamplight";
    EXPECT_GT(wall(lit, &Color::r), 1.5 * wall(img, &Color::r));

    Run(40);  // frame 150: Start was pressed at 120, the fade is over, the lodge not loaded yet
    Shoot(img);
    EXPECT_EQ(CountPixels(img, 0, 0, 1280, 720, Color{0, 0, 0, 1}, 0.02f), 1280 * 720);
}

// The pause screen over the lodge: the scene darkened behind a heading and three buttons.
TEST_F(DemoMenusScreenshotTest, PauseScreenDarkensTheLevelUnderItsButtons) {
    ASSERT_TRUE(StartDemoWithScript(session, "2 call GameManager LevelManager LoadLevel Lodge\n"
                                             "60 key tap escape\n"));
    Run(59);
    Image before, paused;
    Shoot(before);
    Run(2);
    Shoot(paused);
    // The crosshair in the middle of the playing view: a dark ring around a white dot.
    EXPECT_GT(CountPixels(before, 637, 357, 643, 363, kWhite, 0.1f), 4);
    EXPECT_GT(CountPixels(before, 634, 354, 646, 366, Color{0, 0, 0, 1}, 0.4f), 10);
    // The pause button in the top right corner, its "II" in white.
    EXPECT_GT(CountPixels(before, 1200, 16, 1264, 80, kWhite, 0.1f), 20);
    // Behind the panel the level is much darker than it was.
    EXPECT_LT(MeanBrightness(paused, 0, 520, 1280, 620),
              0.45f * MeanBrightness(before, 0, 520, 1280, 620));
    EXPECT_GT(CountPixels(paused, 440, 195, 840, 265, kWhite, 0.1f), 400) << "Paused";
    struct Button {
        const char* name;
        int top;
        Color color;
    } buttons[] = {{"Resume", 292, kBlue}, {"Settings", 362, kBlue}, {"Quit to title", 432, kRed}};
    for (const Button& b : buttons)
        EXPECT_GT(ShareOf(paused, 470, b.top, 810, b.top + 56, b.color, 0.06f), 0.75f) << b.name;
}

}  // namespace
}  // namespace waymark::test

// The demo game's menus played from input scripts, as a player meets them: the title (with every
// kind of device), its settings screen, the pause screen of a level and the ending, each checked
// by its log lines and by the state it leaves (scene, time scale, settings, the player's look).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DemoSession.h"
#include "waymark/core/Log.h"
#include "waymark/core/Scene.h"
#include "waymark/core/SceneObject.h"
#include "waymark/game/camera/CameraHeadBob.h"
#include "waymark/game/player/PlayerControlerManager.h"
#include "waymark/game/progress/SettingsSystem.h"
#include "waymark/input/InputSystem.h"
#include "waymark/platform/Platform.h"
#include "waymark/scenes/GameSession.h"
#include "waymark/ui/InterfaceSystem.h"
#include "waymark/ui/ScreenImage.h"
#include "waymark/ui/TextLabel.h"

namespace waymark::test {
namespace {

using Lines = std::vector<std::string>;

class DemoMenusTest : public ::testing::Test {
protected:
    DemoMenusTest() {}
    ~DemoMenusTest() override {}

    // Runs frames up to and including `frame` (the script's numbering).
    void RunTo(int frame) {
        while (frame_ < frame && !session.world().quitRequested()) {
            session.Step(1.f / 60.f);
            ++frame_;
        }
    }
    std::string Active() {
        Scene* s = session.world().activeScene();
        return s ? s->name() : "";
    }
    SceneObject* Find(const char* path) { return session.world().FindObject(path); }
    bool Shown(const char* path) {
        SceneObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    // The menus' own lines, in order: what Debuging writes and the level manager's errors.
    Lines Said(const Lines& of) {
        Lines out;
        for (const std::string& t : log.Texts(LogLevel::Info))
            for (const std::string& s : of)
                if (t == s) out.push_back(t);
        return out;
    }

    MemoryLogSink log;
    GameSession session;
    int frame_ = 0;
};

const Lines kMenuLines{"Title screen",   "Start pressed", "Settings opened", "Quit pressed",
                       "Paused",         "Resumed",       "Quit to title",   "Ending screen",
                       "Back to the title"};

// Start pressed with each device: the title fades to black, then the lodge loads and fades in.
TEST_F(DemoMenusTest, EveryDeviceStartsTheGameThroughAFade) {
    struct Case {
        const char* device;
        const char* script;
    } cases[] = {
        // The first key press only gives the focus, to the top control: Start.
        {"keyboard", "60 key tap downArrow\n70 key tap enter\n"},
        {"gamepad", "60 gamepad tap dpad/down\n70 gamepad tap buttonSouth\n"},
        // Start sits at (210, 425) from the bottom-left of the 1280 x 720 screen.
        {"mouse", "60 mouse to 210 425\n70 mouse tap left\n"},
        {"touch", "69 touch down 1 210 425\n70 touch up 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        log.Clear();
        GameSession s;
        ASSERT_TRUE(StartDemoWithScript(s, c.script));
        std::string active;
        float fadeAt100 = 0.f;
        for (int f = 1; f <= 140; ++f) {
            s.Step(1.f / 60.f);
            if (f == 100)
                fadeAt100 = s.world().FindObject("Canvas/Fade")->GetComponent<ScreenImage>()->color.a;
        }
        EXPECT_GT(fadeAt100, 0.95f) << "black before the load";
        EXPECT_EQ(s.world().activeScene()->name(), "Lodge");
        EXPECT_EQ(Said(kMenuLines), (Lines{"Title screen", "Start pressed"}));
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty())
            << ::testing::PrintToString(log.Texts(LogLevel::Error));
        // The lodge's own fade has begun: opaque at its first frame, lighter by now.
        const float lodgeFade = s.world().FindObject("Hud/Fade")->GetComponent<ScreenImage>()->color.a;
        EXPECT_LT(lodgeFade, 0.8f);
    }
}

// Settings set on the title hold in the level: its settings screen passes them to the new
// player before the first frame, and the level's sliders show them.
TEST_F(DemoMenusTest, TitleSettingsHoldInTheLevelAndBackReturnsToTheMenu) {
    ASSERT_TRUE(StartDemoWithScript(session,
                                    "10 key tap downArrow\n"  // focus on Start
                                    "11 key tap downArrow\n"  // Settings
                                    "12 key tap enter\n"
                                    "14 key tap downArrow\n"  // focus on the top control
                                    "15 key tap rightArrow\n"
                                    "16 key tap rightArrow\n"  // sensitivity 50 -> 68
                                    "17 key tap downArrow\n"
                                    "18 key tap leftArrow\n"  // volume 50 -> 40.1
                                    "19 key tap downArrow\n"
                                    "20 key tap leftArrow\n"  // head bob 1 -> 0.9
                                    "21 key tap downArrow\n"
                                    "22 key tap downArrow\n"
                                    "23 key tap enter\n"  // loud jumpscares on
                                    "24 key tap downArrow\n"
                                    "25 key tap enter\n"  // Back
                                    "30 key tap upArrow\n"
                                    "31 key tap enter\n"));  // Start
    RunTo(13);
    EXPECT_TRUE(Shown("Canvas/SettingsPanel"));
    EXPECT_FALSE(Shown("Canvas/Menu"));
    RunTo(26);
    EXPECT_FALSE(Shown("Canvas/SettingsPanel"));
    EXPECT_TRUE(Shown("Canvas/Menu"));
    EXPECT_FLOAT_EQ(*game::SettingsSystem::Sensitivity, 68.f);
    EXPECT_NEAR(*game::SettingsSystem::Audio, 40.1f, 1e-4f);
    EXPECT_TRUE(*game::SettingsSystem::LoudJumpscares);
    EXPECT_NEAR(game::CameraHeadBob::Comfort().Get(1.f), 0.9f, 1e-5f);

    RunTo(90);
    ASSERT_EQ(Active(), "Lodge");
    auto* player = Find("Player")->GetComponent<game::PlayerControlerManager>();
    EXPECT_FLOAT_EQ(player->SensitivityMultiplier, 68.f / 50.f);
    EXPECT_FLOAT_EQ(Find("Hud/SettingsPanel/Sensitivity/Control")->GetComponent<Slider>()->value,
                    68.f);
    EXPECT_EQ(Said(kMenuLines), (Lines{"Title screen", "Settings opened", "Start pressed"}));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty())
        << ::testing::PrintToString(log.Texts(LogLevel::Error));
}

// Escape pauses the level (time stops, the player can no longer look), Enter on Resume goes on;
// the pause button pauses too, and Quit to title resumes and goes back to the title.
TEST_F(DemoMenusTest, PauseResumeAndQuitToTitle) {
    ASSERT_TRUE(StartDemoWithScript(session,
                                    "2 call GameManager LevelManager LoadLevel Lodge\n"
                                    "20 key tap escape\n"
                                    "30 key tap downArrow\n"  // focus on Resume
                                    "31 key tap enter\n"
                                    // a finger on the pause button, top right
                                    "40 touch down 1 1248 688\n"
                                    "41 touch up 1\n"
                                    "50 key tap downArrow\n"
                                    "51 key tap downArrow\n"
                                    "52 key tap downArrow\n"  // Resume, Settings, Quit to title
                                    "53 key tap enter\n"));
    RunTo(19);
    ASSERT_EQ(Active(), "Lodge");
    auto* player = Find("Player")->GetComponent<game::PlayerControlerManager>();
    RunTo(21);
    EXPECT_EQ(session.world().time().timeScale, 0.f);
    EXPECT_TRUE(Shown("Hud/PausePanel"));
    EXPECT_FALSE(player->canLook);
    EXPECT_FALSE(player->canMove);
    RunTo(32);
    EXPECT_EQ(session.world().time().timeScale, 1.f);
    EXPECT_FALSE(Shown("Hud/PausePanel"));
    EXPECT_TRUE(player->canLook);
    RunTo(42);
    EXPECT_EQ(session.world().time().timeScale, 0.f) << "the pause button";
    RunTo(54);
    EXPECT_EQ(session.world().time().timeScale, 1.f);
    EXPECT_FALSE(player->canMove) << "held still while the screen fades out";
    RunTo(100);
    EXPECT_EQ(Active(), "Title");
    EXPECT_EQ(Said(kMenuLines), (Lines{"Title screen", "Paused", "Resumed", "Paused", "Resumed",
                                       "Quit to title", "Title screen"}));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty())
        << ::testing::PrintToString(log.Texts(LogLevel::Error));
}

// A level opened on its own (`--scene Lodge`) goes through scene 0 and comes back: its first
// copy's settings screen keeps nothing across the loads, so one interface answers Escape.
TEST_F(DemoMenusTest, ALevelOpenedAloneKeepsNoInterfaceAcrossLoads) {
    ASSERT_TRUE(StartDemoWithScript(session, "30 key tap escape\n", "Lodge"));
    RunTo(31);
    EXPECT_EQ(Active(), "Lodge");
    EXPECT_EQ(session.world().FindPersistentObject("Hud"), nullptr);
    EXPECT_EQ(game::SettingsSystem::instance.Get(),
              session.world().FindPersistentObject("GameManager")->GetComponent<game::SettingsSystem>());
    EXPECT_EQ(session.world().time().timeScale, 0.f) << "paused once, not paused and resumed";
    EXPECT_EQ(Said(kMenuLines), (Lines{"Paused"}));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty())
        << ::testing::PrintToString(log.Texts(LogLevel::Error));
}

// While a question or a line is up, its buttons are the layer the keys reach (not the pause
// button in the corner), and the pause screen is above them all.
TEST_F(DemoMenusTest, KeysReachTheOpenPanelsButtonsAndThePauseScreenAboveThem) {
    ASSERT_TRUE(StartDemoWithScript(session,
                                    "2 call GameManager LevelManager LoadLevel Lodge\n"
                                    "10 call Hud/Choice ScreenRect SetVisible true\n"
                                    "11 key tap downArrow\n"
                                    "20 call Hud/Choice ScreenRect SetVisible false\n"
                                    // the dialog panel with its Continue button up
                                    "20 call Hud/Dialog ScreenRect SetVisible true\n"
                                    "20 call Hud/Dialog/Continue ScreenRect SetVisible true\n"
                                    "21 key tap downArrow\n"
                                    "30 key tap escape\n"
                                    "31 key tap downArrow\n"));
    auto focused = [&] {
        Selectable* s = session.world().EnsureSystem<InterfaceSystem>().focused();
        return s ? s->object().name() : std::string("nothing");
    };
    RunTo(11);
    EXPECT_EQ(focused(), "Answer0");
    RunTo(21);
    EXPECT_EQ(focused(), "Continue");
    RunTo(31);
    EXPECT_EQ(focused(), "Resume");
}

// The use prompt names the key of the controls in use: E on a desktop, the on-screen button's
// label on a phone; the pointer is locked for mouse look on a desktop only.
TEST_F(DemoMenusTest, ThePromptNamesTheKeyOfTheControlsInUse) {
    struct Case {
        RuntimePlatform platform;
        const char* key;
        bool locked;
    } cases[] = {{RuntimePlatform::WindowsPlayer, "E", true},
                 {RuntimePlatform::Android, "Use", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Platform::Name(c.platform));
        GameSession s;
        Platform::SetOverride(c.platform);
        ASSERT_TRUE(StartDemoWithScript(s, "2 call GameManager LevelManager LoadLevel Lodge\n"));
        for (int f = 1; f <= 10; ++f)
            s.Step(1.f / 60.f);
        EXPECT_EQ(s.world().FindObject("Hud/Prompt/Key/Label")->GetComponent<TextLabel>()->text,
                  c.key);
        EXPECT_EQ(s.world().EnsureSystem<InputSystem>().pointerLocked(), c.locked);
        Platform::ClearOverride();
    }
}

// The ending goes back to the title, and Quit on the title ends the run.
TEST_F(DemoMenusTest, TheEndingReturnsToTheTitleWhoseQuitEndsTheRun) {
    ASSERT_TRUE(StartDemoWithScript(session,
                                    "2 call GameManager LevelManager LoadLevel Ending\n"
                                    "10 key tap downArrow\n"
                                    "11 key tap enter\n"
                                    "60 key tap downArrow\n"
                                    "61 key tap downArrow\n"
                                    "62 key tap downArrow\n"
                                    "63 key tap downArrow\n"  // Start, Settings, Website, Quit
                                    "64 key tap enter\n"));
    RunTo(9);
    EXPECT_EQ(Active(), "Ending");
    RunTo(59);
    EXPECT_EQ(Active(), "Title");
    RunTo(200);
    EXPECT_TRUE(session.world().quitRequested());
    EXPECT_EQ(frame_, 64) << "the run ends with the frame of the press";
    EXPECT_EQ(Said(kMenuLines), (Lines{"Title screen", "Ending screen", "Back to the title",
                                       "Title screen", "Quit pressed"}));
}

}  // namespace
}  // namespace waymark::test

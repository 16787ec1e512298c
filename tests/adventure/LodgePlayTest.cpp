// The lodge as a player meets it off the walkthrough's straight path: the pause screen opened in
// the middle of a conversation or while looking at a door, the loud-jumpscare setting chosen on
// the title, and the hints of a touch screen. Each starts from the title with the walkthrough's
// own moves (demo/input/walkthrough.txt), then does what the walkthrough does not.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/DemoSession.h"
#include "waymark/app/InputScript.h"
#include "waymark/platform/Platform.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/game/player/PlayerControlerManager.h"
#include "waymark/input/InputSystem.h"
#include "waymark/ui/ScreenRect.h"
#include "waymark/ui/TextLabel.h"

namespace waymark::test {
namespace {

// The walkthrough's lines from frame `from` up to (not including) frame `to`, each moved by
// `shift` frames.
std::string Walkthrough(int from, int to, int shift = 0) {
    std::ifstream in(WAYMARK_SOURCE_DIR "/demo/input/walkthrough.txt");
    std::string line, out;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int frame = 0;
        std::string rest;
        if (!(words >> frame) || frame < from || frame >= to) continue;
        std::getline(words, rest);
        out += std::to_string(frame + shift) + rest + "\n";
    }
    return out;
}

class LodgePlayTest : public ::testing::Test {
protected:
    LodgePlayTest() {}
    ~LodgePlayTest() override {}

    // Runs frames up to and including `frame` (the script's numbering).
    void RunTo(int frame) {
        while (frame_ < frame && !session.world().quitRequested()) {
            session.Step(1.f / 60.f);
            ++frame_;
        }
    }
    SceneObject* Find(const char* path) { return session.world().FindObject(path); }
    bool Shown(const char* path) {
        SceneObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    Vec3 PlayerAt() { return Find("Player")->transform().position(); }
    bool PointerLocked() { return session.world().EnsureSystem<InputSystem>().pointerLocked(); }

    MemoryLogSink log;
    GameSession session;
    int frame_ = 0;
};

// Paused and resumed while the keeper talks, the player stays held for the rest of the
// conversation (W walks nowhere) and the pointer stays free for the answers; the dialog's end
// frees the player and locks the pointer again.
TEST_F(LodgePlayTest, PausingInAConversationKeepsThePlayerHeldAndThePointerFree) {
    // 245: the keeper's first line. The pause holds its Continue back for as long as it lasts,
    // so the walkthrough's E presses come 25 frames later from then on: the question is up from
    // 410, answered at 435.
    ASSERT_TRUE(StartDemoWithScript(session, Walkthrough(0, 250) +
                                                 "260 key tap escape\n"
                                                 "280 key tap escape\n"
                                                 "290 key down w\n"
                                                 "310 key up w\n" +
                                                 Walkthrough(315, 386, 25) +
                                                 "412 key tap escape\n"
                                                 "417 key tap escape\n" +
                                                 Walkthrough(400, 480, 30)));
    RunTo(285);
    ASSERT_TRUE(Shown("Hud/Dialog"));
    auto* player = Find("Player")->GetComponent<game::PlayerControlerManager>();
    const Vec3 before = PlayerAt();
    EXPECT_FALSE(player->canMove) << "resuming freed the player in the middle of a line";
    EXPECT_FALSE(PointerLocked()) << "the line's Continue button needs the pointer";
    RunTo(314);
    EXPECT_LT(glm::length(PlayerAt() - before), 0.01f) << "walked away from the keeper mid-line";

    RunTo(420);
    EXPECT_TRUE(Shown("Hud/Choice"));
    EXPECT_FALSE(PointerLocked()) << "resuming locked the pointer while the answers are up";
    RunTo(510);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Lodge: asked for the key")) << "the click answered";
    EXPECT_FALSE(Shown("Hud/Dialog"));
    EXPECT_TRUE(player->canMove);
    EXPECT_TRUE(PointerLocked()) << "back to looking around with the mouse";
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty())
        << ::testing::PrintToString(log.Texts(LogLevel::Error));
}

// The pause screen hides the use prompt; resuming with the locked door still in view brings
// "E  Open the door" back, and E still tries it.
TEST_F(LodgePlayTest, ResumingShowsThePromptOfTheObjectStillInView) {
    // 565: E on the locked door; 567 and 627: Escape, Escape.
    ASSERT_TRUE(StartDemoWithScript(session, Walkthrough(0, 630) + "632 key tap e\n"));
    RunTo(566);
    ASSERT_TRUE(Shown("Hud/Prompt"));
    RunTo(600);
    EXPECT_FALSE(Shown("Hud/Prompt")) << "hidden under the pause screen";
    RunTo(630);
    EXPECT_TRUE(Shown("Hud/Prompt"));
    EXPECT_EQ(Find("Hud/Prompt/Action")->GetComponent<TextLabel>()->text, "Open the door");
    RunTo(634);
    int locked = 0;
    for (const std::string& t : log.Texts(LogLevel::Info))
        locked += t == "Lodge: the door is locked";
    EXPECT_EQ(locked, 2);
}

// With "Loud jumpscares" ticked on the title's settings screen, the hound's waking barks at full
// volume and jolts the view (the level's own settings screen keeps the choice); the walkthrough,
// with the setting off, has no bark.
TEST_F(LodgePlayTest, LoudJumpscaresMakeTheHoundsWakingBark) {
    Log::SetTraceEnabled(true);  // the sounds are trace lines
    // Settings, down to the toggle, Enter, Back, up to Start: the lodge loads 44 frames later
    // than in the walkthrough.
    ASSERT_TRUE(StartDemoWithScript(session,
                                    "30 key tap downArrow\n32 key tap downArrow\n34 key tap enter\n"
                                    "40 key tap downArrow\n42 key tap downArrow\n"
                                    "44 key tap downArrow\n46 key tap downArrow\n"
                                    "48 key tap downArrow\n50 key tap enter\n"
                                    "60 key tap downArrow\n62 key tap enter\n"
                                    "70 key tap upArrow\n72 key tap upArrow\n74 key tap upArrow\n"
                                    "76 key tap enter\n" +
                                        Walkthrough(75, 1360, 44)));
    float shake = 0.f;
    uint64_t woke = 0, barked = 0;
    while (frame_ < 1450) {
        RunTo(frame_ + 1);
        if (SceneObject* pivot = Find("Player/CameraRoot/HeadBob/Shake"))
            shake =
                std::max(shake, std::abs(math::EulerAngles(pivot->transform().localRotation()).x));
    }
    Log::SetTraceEnabled(false);
    for (const auto& l : log.lines) {
        if (l.text == "Lodge: the hound has seen you" && !woke) woke = l.frame;
        if (l.text.starts_with("sound bark from Hall/Hound/Scare.SoundSource") && !barked)
            barked = l.frame;
    }
    ASSERT_GT(woke, 0u) << "the hound never saw the player";
    EXPECT_EQ(barked, woke) << "the bark comes as the hound wakes";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Lodge: the hound barks (loud jumpscares)"));
    EXPECT_GT(shake, 3.f) << "the view jolts";
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty())
        << ::testing::PrintToString(log.Texts(LogLevel::Error));
}

// On a touch screen the hints name the on-screen buttons, not keys the player has not got.
TEST_F(LodgePlayTest, OnATouchScreenTheHintsNameTheButtons) {
    struct Case {
        bool touch;
        const char* crate;
    } cases[] = {
        {false, "Carrying the crate (F puts it down)"},
        {true, "Carrying the crate (Drop puts it down)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touch ? "touch" : "desktop");
        GameSession s;
        LevelReport report;
        ASSERT_TRUE(s.Open(WAYMARK_SOURCE_DIR "/demo/game.json", report));
        Platform::SetTouchScreen(c.touch);  // the command's --touch, in the session's context
        // The title's Start, then the crate taken as its use list takes it.
        InputScript input;
        std::vector<InputScriptError> errors;
        ASSERT_TRUE(input.Parse(
            Walkthrough(0, 40) + "100 call Crate PickableObject _PickThisObject\n", errors));
        s.world().AddSystem<InputScriptPlayer>().Play(std::move(input));
        ASSERT_TRUE(s.Start(0, report));
        for (int f = 0; f < 102; ++f)
            s.Step(1.f / 60.f);
        SceneObject* message = s.world().FindObject("Hud/Message");
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->GetComponent<TextLabel>()->text, c.crate);
    }
}

// The touch buttons and the stick keep clear of the subtitles' band along the bottom of the
// screen, so that no spoken line runs under a thumb.
TEST_F(LodgePlayTest, OnATouchScreenTheButtonsKeepClearOfTheSubtitles) {
    LevelReport report;
    ASSERT_TRUE(session.Open(WAYMARK_SOURCE_DIR "/demo/game.json", report));
    Platform::SetTouchScreen(true);
    ASSERT_TRUE(session.Start(session.project().IndexOf("Lodge"), report));
    RunTo(40);
    ASSERT_TRUE(Shown("Touch Controls"));
    const ScreenRect* subtitle = Find("Hud/Subtitle")->GetComponent<ScreenRect>();
    for (const char* path :
         {"Touch Controls/Left/Stick", "Touch Controls/Right/Jump", "Touch Controls/Right/Use",
          "Touch Controls/Right/Drop", "Touch Controls/Right/Crouch", "Touch Controls/Left/Run"}) {
        SCOPED_TRACE(path);
        const ScreenRect* b = Find(path)->GetComponent<ScreenRect>();
        const bool apart = b->max().x <= subtitle->min().x || b->min().x >= subtitle->max().x ||
                           b->max().y <= subtitle->min().y || b->min().y >= subtitle->max().y;
        EXPECT_TRUE(apart) << "over the subtitle at (" << b->min().x << ", " << b->min().y << ")";
    }
}

// With touch controls the look field covers the screen, under the buttons: a finger on the pause
// button in the top right corner pauses, and one on Resume resumes.
TEST_F(LodgePlayTest, OnATouchScreenTheHudPauseButtonTakesTheFinger) {
    LevelReport report;
    ASSERT_TRUE(session.Open(WAYMARK_SOURCE_DIR "/demo/game.json", report));
    Platform::SetTouchScreen(true);
    InputScript input;
    std::vector<InputScriptError> errors;
    ASSERT_TRUE(input.Parse(Walkthrough(0, 40) +
                                "100 touch down 1 1248 688\n101 touch up 1\n"  // pause
                                "110 touch down 1 640 400\n111 touch up 1\n",  // Resume
                            errors));
    session.world().AddSystem<InputScriptPlayer>().Play(std::move(input));
    ASSERT_TRUE(session.Start(0, report));
    RunTo(102);
    EXPECT_TRUE(Shown("Touch Controls/Look Field"));
    EXPECT_EQ(session.world().time().timeScale, 0.f)
        << "the look field took the pause button's finger";
    EXPECT_TRUE(Shown("Hud/PausePanel"));
    RunTo(112);
    EXPECT_EQ(session.world().time().timeScale, 1.f) << "Resume";
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty())
        << ::testing::PrintToString(log.Texts(LogLevel::Error));
}

}  // namespace
}  // namespace waymark::test

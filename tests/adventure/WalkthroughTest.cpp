// The demo game played from its title to its end by demo/input/walkthrough.txt, headless, as
// `make run` plays it: the log must tell each step in order, through every family the game is
// built from, and what the log cannot tell (a head turning, a view bobbing and shaking, the
// sounds) is read from the world while it plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/Walkthrough.h"
#include "waymark/anim/AimConstraint.h"
#include "waymark/anim/AnimParams.h"
#include "waymark/core/Log.h"
#include "waymark/game/characters/morvekChaseAI.h"
#include "waymark/game/logic/IntCases.h"
#include "waymark/ui/ScreenImage.h"

namespace waymark::test {
namespace {

class WalkthroughTest : public ::testing::Test {
protected:
    WalkthroughTest() {
        Log::SetTraceEnabled(true);  // the sounds are trace lines
    }
    ~WalkthroughTest() override {
        Log::SetTraceEnabled(false);
    }
    MemoryLogSink log;
};

// The steps of the walkthrough as the log tells them, each with the family it shows. Lines of
// one step may have others between them; the steps come in this order.
struct Step {
    const char* family;
    const char* line;
};
const Step kSteps[] = {
    {"title", "Title screen"},
    {"title", "Start pressed"},
    {"level", "Lodge: in the yard"},
    {"controls", "Running on a PC or Mac platform."},
    {"head that follows", "Lodge: the keeper looks at you"},
    {"dialog", "OnDialogContinue"},
    {"gestures", "Lodge: the keeper points at the door"},
    {"dialog", "OnDialogContinue"},
    {"choice", "0"},
    {"choice", "Lodge: asked for the key"},
    {"stage", "Lodge: stage 1, the keeper has told you"},
    {"stage saved", "Stage / 1"},
    {"dialog", "OnDialogClose"},
    {"locked door", "Lodge: the door is locked"},
    {"pause", "Paused"},
    {"pause", "Resumed"},
    {"box", "Lodge: carrying the crate"},
    {"box", "Lodge: put the crate down"},
    {"sensor", "Lodge: the plate sinks"},
    {"door", "Lodge: the shed door opens"},
    {"key item", "Lodge: took the key"},
    {"locked door", "Lodge: the door is unlocked"},
    {"door", "Lodge: the lodge door opens"},
    {"stage", "Lodge: stage 2, inside the lodge"},
    {"stage saved", "Stage / 2"},
    {"checkpoint", "Saved: 1"},
    {"chaser notices", "Lodge: the hound has seen you"},
    {"chaser", "Lodge: the hound caught you"},
    {"reload: stage restored", "Stage / 2"},
    {"reload: checkpoint", "Lodge: back at the checkpoint"},
    {"reload: checkpoint", "Load: 0"},
    {"reload: door reopened", "Lodge: the lodge door opens"},
    {"chaser notices", "Lodge: the hound has seen you"},
    {"tool", "Pickup"},
    {"tool", "Lodge: took the horn"},
    {"tool used: chaser called off", "Lodge: blew the horn"},
    {"switch", "Lodge: the lamps are lit"},
    {"door", "Lodge: the back door opens"},
    {"standalone body", "Lodge: the wax figure stirs"},
    {"stage", "Lodge: stage 3, out of the back door"},
    {"stage saved", "Stage / 3"},
    {"checkpoint cleared for the next game", "Saved: 0"},
    {"ending", "Ending screen"},
    {"ending", "Back to the title"},
    {"title", "Title screen"},
    {"title", "Quit pressed"},
};

// Sounds the game must make on the way, as the trace names them (clip, then source).
const char* const kSounds[] = {
    "sound step-stone-1 from Player/Feet.SoundSource",  // the stone path and the hall's floor
    "sound step-wood-1 from Player/Feet.SoundSource",   // the wooden porch
    "sound door-creak from Sfx.SoundSource",  // the shed door, the lodge door, the back door
    "sound unlock from Sfx.SoundSource",      // the key turning
    "sound pickup from Sfx.SoundSource",      // the crate, the horn
    "sound thud from Sfx.SoundSource",        // the crate put down
    "sound growl from Hall/Hound/Awake.SoundSource",  // the hound, awake
    "sound horn from Hall/Horn.SoundSource",          // the horn blown
    "sound lever from Sfx.SoundSource",               // the lever
    "sound click from Sounds.SoundSource",            // the interface
};

TEST_F(WalkthroughTest, PlaysFromTheTitleToQuitThroughEveryFamily) {
    GameSession session;
    ASSERT_TRUE(StartDemo(session, "Init", "walkthrough.txt"));
    World& world = session.world();

    float keeperWeight = 0.f, bobLow = 1e9f, bobHigh = -1e9f, shake = 0.f;
    float fadeAtStart = 0.f, fadeWhenCaught = 0.f;
    bool talked = false, pointed = false, calledOff = false, crateHeld = false;
    bool promptOnOpenDoor = true;
    float figureMoved = 0.f;
    int stageAfterReload = -1, caughtFrame = 0;
    const int frames = PlayWalkthrough(session, [&](int frame) {
        if (SceneObject* keeper = world.FindObject("Keeper")) {
            keeperWeight = std::max(keeperWeight, keeper->GetComponent<AimConstraint>()->weight());
            // The gestures as played, not only asked for: a smile must not hold them off.
            const std::string_view state = keeper->GetComponent<AnimParams>()->currentState();
            talked |= state == "Talking";
            pointed |= state == "Pointing";
        }
        if (SceneObject* bob = world.FindObject("Player/CameraRoot/HeadBob")) {
            bobLow = std::min(bobLow, bob->transform().localPosition().y);
            bobHigh = std::max(bobHigh, bob->transform().localPosition().y);
        }
        if (SceneObject* pivot = world.FindObject("Player/CameraRoot/HeadBob/Shake"))
            shake = std::max(shake, std::abs(math::EulerAngles(pivot->transform().localRotation()).x));
        // The camera holder leaves the player's rig when the level starts: a root of its own.
        crateHeld |= world.FindObject("CameraHolder/Hold Point/Crate") != nullptr;
        if (SceneObject* hound = world.FindObject("Hall/Hound/Awake"))
            if (auto* chase = hound->GetComponent<game::morvekChaseAI>()) calledOff |= chase->goingBack;
        auto fade = [&] {
            SceneObject* f = world.FindObject("Hud/Fade");
            return f ? f->GetComponent<ScreenImage>()->color.a : -1.f;
        };
        if (frame == 69) fadeAtStart = fade();  // the lodge's second frame
        for (auto l = log.lines.rbegin(); l != log.lines.rend() && l->frame == uint64_t(frame); ++l)
            if (l->text == "Lodge: the hound caught you") caughtFrame = frame;
        if (caughtFrame && frame == caughtFrame + 40) fadeWhenCaught = fade();
        if (SceneObject* figure = world.FindObject("Hall/Case/Figure"))
            figureMoved = std::max(figureMoved, glm::length(figure->transform().localPosition() -
                                                            Vec3(0.f, 0.1f, 0.f)));
        // 1247: E opens the lodge door, which is then nothing more to use.
        if (frame == 1255)
            if (SceneObject* prompt = world.FindObject("Hud/Prompt"))
                promptOnOpenDoor = prompt->activeInHierarchy();
        if (frame == 1530)
            if (SceneObject* s = world.FindObject("Stage"))
                stageAfterReload = s->GetComponent<game::IntCases>()->intNo;
    });

    EXPECT_TRUE(world.quitRequested()) << "the walkthrough ends by choosing Quit on the title";
    EXPECT_LT(frames, 3000);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Texts(LogLevel::Error).front();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    // Every step, in order.
    const std::vector<std::string> info = log.Texts(LogLevel::Info);
    size_t at = 0;
    for (const Step& step : kSteps) {
        auto it = std::find(info.begin() + static_cast<std::ptrdiff_t>(at), info.end(), step.line);
        ASSERT_NE(it, info.end()) << "missing after line " << at << ": \"" << step.line
                                  << "\" (" << step.family << ")";
        at = static_cast<size_t>(it - info.begin()) + 1;
    }
    // The other answers were not taken.
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Lodge: asked for the number"));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Lodge: asked nothing"));

    for (const char* sound : kSounds)
        EXPECT_TRUE(log.Contains(LogLevel::Trace, sound)) << sound;
    // Called off by the horn, the hound growls no more; loud jumpscares are off by default.
    uint64_t hornFrame = 0;
    int growlsAfterHorn = 0;
    for (const auto& l : log.lines) {
        if (l.text == "Lodge: blew the horn") hornFrame = l.frame;
        if (hornFrame && l.frame > hornFrame && l.text.starts_with("sound growl"))
            ++growlsAfterHorn;
    }
    EXPECT_GT(hornFrame, 0u);
    EXPECT_EQ(growlsAfterHorn, 0) << "the hound growls on after the horn";
    EXPECT_FALSE(log.Contains(LogLevel::Trace, "sound bark"));

    EXPECT_GT(keeperWeight, 0.99f) << "the keeper's head turns fully to the player";
    EXPECT_TRUE(talked) << "the keeper talks while his lines are read";
    EXPECT_TRUE(pointed) << "the keeper points at the door";
    EXPECT_GT(bobHigh - bobLow, 0.03f) << "the view bobs while the player walks";
    EXPECT_GT(shake, 3.f) << "the view shakes when the hound catches the player";
    EXPECT_FALSE(promptOnOpenDoor) << "\"Open the door\" stays up on the opened door";
    EXPECT_TRUE(crateHeld) << "the crate is carried at the hold point";
    EXPECT_TRUE(calledOff) << "the horn calls the hound off";
    EXPECT_GT(figureMoved, 0.3f) << "the wax figure copies the player's steps once the lamps are lit";
    EXPECT_EQ(stageAfterReload, 2) << "the stage number outlives the reload";
    EXPECT_GT(fadeAtStart, 0.8f) << "the lodge opens black and fades in";
    EXPECT_GT(fadeWhenCaught, 0.9f) << "caught, the screen fades to black before the reload";
}

}  // namespace
}  // namespace waymark::test

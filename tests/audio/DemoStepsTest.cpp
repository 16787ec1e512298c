// The demo's walk course with its footsteps script: each floor's steps at the state's interval,
// the running interval after the step in progress, a landing step, crouched steps, the ledge's
// shake ending at rest, and the view back at rest once the player stops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioFixture.h"
#include "support/DemoSession.h"
#include "waymark/app/InputScript.h"
#include "waymark/game/player/PlayerControlerManager.h"
#include "waymark/scenes/GameSession.h"

namespace waymark::test {
namespace {

class DemoStepsTest : public ::testing::Test {
protected:
    DemoStepsTest() {
        AudioSystem::SetDefaultOutput(AudioOutput::Loopback);
    }
    ~DemoStepsTest() override {
        AudioSystem::SetDefaultOutput(AudioOutput::Silent);
    }
    MemoryLogSink log;
};

TEST_F(DemoStepsTest, StepsShakeAndHeadBobAlongTheCourse) {
    GameSession session;
    ASSERT_TRUE(StartDemo(session, "Walk", "steps.txt"));
    World& world = session.world();
    AudioSystem& audio = AudioSystem::Of(world);
    ASSERT_EQ(audio.output(), AudioOutput::Loopback);
    auto* manager = world.FindAny<game::PlayerControlerManager>();
    ASSERT_NE(manager, nullptr);

    struct Step {
        uint64_t frame;
        std::string clip, state;
    };
    std::vector<Step> steps;
    bool heard = false;
    for (int i = 0; i < 900 && !world.quitRequested(); ++i) {
        const size_t before = audio.plays().size();
        audio.ClearCapture();
        session.Step(1.f / 60.f);
        for (size_t k = before; k < audio.plays().size(); ++k)
            steps.push_back(
                {audio.plays()[k].frame, audio.plays()[k].clip->name(), manager->PlayerState});
        // One step, heard: the frame after a lone step on the ramp holds its samples.
        if (!heard && !steps.empty() && steps.back().clip.rfind("step-wood", 0) == 0 &&
            steps.back().frame + 1 == world.time().frameCount)
            heard = Rms(audio.captured(), 0) > 0.01f;
    }
    EXPECT_TRUE(heard);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // Gaps between steps in a steady state, in 60 Hz frames: walking 0.5 s, running 0.32 s,
    // crouching 0.75 s (a wait ends in the first frame at or past its time).
    auto gapsIn = [&](const char* state) {
        std::vector<int> gaps;
        for (size_t i = 1; i < steps.size(); ++i)
            if (steps[i].state == state && steps[i - 1].state == state)
                gaps.push_back(static_cast<int>(steps[i].frame - steps[i - 1].frame));
        return gaps;
    };
    for (const auto& [state, frames] :
         {std::pair{"isWalking", 30}, {"isRunning", 20}, {"isCrouching", 45}}) {
        const auto gaps = gapsIn(state);
        ASSERT_GE(gaps.size(), 2u) << state;
        for (int g : gaps)
            EXPECT_EQ(g, frames) << state;
    }
    // Running starts after the walking wait in progress: the first running step comes a
    // walking interval after the last walking one.
    for (size_t i = 1; i < steps.size(); ++i)
        if (steps[i].state == "isRunning" && steps[i - 1].state == "isWalking") {
            EXPECT_EQ(steps[i].frame - steps[i - 1].frame, 30u);
            break;
        }
    bool stone = false, wood = false, landing = false;
    for (const Step& s : steps) {
        stone = stone || s.clip.rfind("step-stone", 0) == 0;
        wood = wood || s.clip.rfind("step-wood", 0) == 0;
        landing = landing || s.state == "Grounded";
        EXPECT_NE(s.state, "inAir");
    }
    EXPECT_TRUE(stone && wood && landing);

    // The shake off the ledge is over, and the player has stopped: the rig is at rest.
    EXPECT_EQ(world.FindObject("Player/CameraRoot/HeadBob/Shake")->transform().localRotation(),
              math::Identity());
    EXPECT_EQ(world.FindObject("Player/CameraRoot/HeadBob")->transform().localPosition(),
              Vec3(0.f));
}

}  // namespace
}  // namespace waymark::test

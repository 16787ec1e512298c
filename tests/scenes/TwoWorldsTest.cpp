// Two worlds in one process stand alone: each runs its own level of the demo, interleaved frame
// by frame with the other, and writes the same log as that level run by itself. Nothing is reset
// between them: the managers they register, the numbers they save, the published platform, the
// seeded random and the raise stack are each world's own.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/DemoSession.h"
#include "waymark/app/InputScript.h"
#include "waymark/core/Log.h"
#include "waymark/core/Random.h"

namespace waymark::test {
namespace {

struct Level {
    const char* scene;
    const char* script;
};

// A level's session with a log of its own: the lines written while its world runs.
struct Running {
    GameSession session;
    std::optional<MemoryLogSink> log;

    // Opens the demo, then loads `level` with its script, as `waymark run --scene --input` does.
    ::testing::AssertionResult Start(const Level& level) {
        LevelReport report;
        if (!session.Open(WAYMARK_SOURCE_DIR "/demo/game.json", report))
            return ::testing::AssertionFailure() << report.Lines().front();
        log.emplace(session.world());  // Open made the world
        Random::Global().Seed(1);
        InputScript input;
        std::vector<InputScriptError> errors;
        if (!input.Load(std::string(WAYMARK_SOURCE_DIR "/demo/input/") + level.script, errors))
            return ::testing::AssertionFailure() << level.script;
        session.world().AddSystem<InputScriptPlayer>().Play(std::move(input));
        if (!session.Start(session.project().IndexOf(level.scene), report))
            return ::testing::AssertionFailure() << report.Lines().front();
        return ::testing::AssertionSuccess();
    }
};

std::vector<std::string> Lines(const MemoryLogSink& log) {
    std::vector<std::string> out;
    for (const auto& l : log.lines)
        out.push_back(Concat(l.frame, " ", LogLevelName(l.level), " ", l.text));
    return out;
}

constexpr int kFrames = 400;

std::vector<std::string> RunAlone(const Level& level) {
    Running run;
    EXPECT_TRUE(run.Start(level));
    for (int i = 0; i < kFrames; ++i)
        run.session.Step(1.f / 60.f);
    return Lines(*run.log);
}

TEST(TwoWorldsTest, InterleavedWorldsEachWriteTheLogOfTheirLevelRunAlone) {
    const Level levels[][2] = {
        {{"Logic", "logic.txt"}, {"Walk", "walk.txt"}},
        {{"Keeper", "keeper.txt"}, {"Interaction", "interaction.txt"}},
        {{"Dialog", "dialog.txt"}, {"Dialog", "dialog.txt"}},  // the same level twice
    };
    for (const auto& pair : levels) {
        SCOPED_TRACE(Concat(pair[0].scene, " with ", pair[1].scene));
        const std::vector<std::string> alone[2] = {RunAlone(pair[0]), RunAlone(pair[1])};
        Running runs[2];
        for (int w = 0; w < 2; ++w)
            ASSERT_TRUE(runs[w].Start(pair[w]));
        for (int i = 0; i < kFrames; ++i)
            for (Running& r : runs)
                r.session.Step(1.f / 60.f);
        for (int w = 0; w < 2; ++w) {
            EXPECT_GT(alone[w].size(), 3u) << pair[w].scene;
            EXPECT_EQ(Lines(*runs[w].log), alone[w]) << pair[w].scene;
        }
    }
}

}  // namespace
}  // namespace waymark::test

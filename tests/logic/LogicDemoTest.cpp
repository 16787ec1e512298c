// The demo's level-logic scene, run as `waymark run` runs it: the log lines come in the order a
// designer reads off the level.

#include <gtest/gtest.h>

#include "waymark/core/Log.h"
#include "waymark/core/Random.h"
#include "waymark/core/SceneObject.h"
#include "waymark/game/logic/FunctionEvent.h"
#include "waymark/scenes/GameSession.h"

namespace waymark::test {
namespace {

TEST(LogicDemo, RelayCountdownCheckpointAndReload) {
    MemoryLogSink log;
    GameSession session;
    LevelReport report;
    ASSERT_TRUE(session.Open(WAYMARK_SOURCE_DIR "/demo/game.json", report))
        << ::testing::PrintToString(report.Lines());
    const int logicIndex = session.project().IndexOf("Logic");
    ASSERT_TRUE(session.Start(logicIndex, report)) << ::testing::PrintToString(report.Lines());
    auto relay = [&] {
        SceneObject* o = session.world().FindObject("Relay");
        ASSERT_NE(o, nullptr);
        o->GetComponent<game::FunctionEvent>()->_Trigger();
    };
    for (int frame = 1; frame <= 90; ++frame) {
        if (frame == 10 || frame == 20) relay();
        session.Step(0.02f);
    }
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"Relay fired", "Gate opens", "Relay fired", "Gate shuts",
                                        "Stage 1 reached", "StageSaver / 1", "Saved: 1",
                                        // the level loads itself again:
                                        "StageSaver / 1", "Stage 1 reached", "Back at checkpoint 1",
                                        "Load: 0"}));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace waymark::test

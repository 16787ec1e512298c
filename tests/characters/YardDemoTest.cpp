// The demo's yard: the guard's sight checker switches the runner's NavmeshNpcAi.canMove from its
// lists, so the runner holds still once the camera sees the guard past the wall.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/DemoSession.h"
#include "waymark/core/Log.h"
#include "waymark/game/characters/NavmeshNpcAi.h"
#include "waymark/scenes/GameSession.h"

namespace waymark::test {
namespace {

TEST(YardDemoTest, TheRunnerHoldsStillWhileTheGuardIsInSight) {
    MemoryLogSink log;
    GameSession session;
    ASSERT_TRUE(StartDemo(session, "Yard"));
    World& world = session.world();
    SceneObject* runner = world.FindObject("Runner");
    ASSERT_NE(runner, nullptr);
    auto* ai = runner->GetComponent<game::NavmeshNpcAi>();
    const auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            session.Step(1.f / 60.f);
    };
    run(100);
    EXPECT_TRUE(ai->canMove) << "the guard is still behind the wall";
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Guard: in sight"));
    run(40);
    EXPECT_FALSE(ai->canMove);
    const auto infos = log.Texts(LogLevel::Info);
    const auto seen = std::find(infos.begin(), infos.end(), "Guard: in sight");
    ASSERT_NE(seen, infos.end());
    ASSERT_NE(seen + 1, infos.end());
    EXPECT_EQ(*(seen + 1), "Runner: holds still") << "the list runs in order: set, then the line";
    // Held: once it has come to rest it stays where it is while the guard is in sight.
    run(30);
    const Vec3 at = runner->transform().position();
    run(120);
    EXPECT_LT(glm::length(runner->transform().position() - at), 0.05f);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error).front();
}

}  // namespace
}  // namespace waymark::test

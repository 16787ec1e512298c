// The demo's walk course, played end to end with its input script in both controller kinds.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/DemoSession.h"
#include "waymark/app/InputScript.h"
#include "waymark/core/Log.h"
#include "waymark/game/player/PlayerControlerManager.h"
#include "waymark/scenes/GameSession.h"

namespace waymark::test {
namespace {

class DemoWalkTest : public ::testing::TestWithParam<const char*> {
protected:
    DemoWalkTest() {}
    ~DemoWalkTest() override {}
    MemoryLogSink log;
};

TEST_P(DemoWalkTest, TheScriptWalksTheWholeCourse) {
    GameSession session;
    ASSERT_TRUE(StartDemo(session, GetParam(), "walk.txt"));
    World& world = session.world();
    for (int i = 0; i < 900 && !world.quitRequested(); ++i) {
        session.Step(1.f / 60.f);
    }
    EXPECT_TRUE(world.quitRequested());
    std::vector<std::string> walk;
    for (const auto& t : log.Texts(LogLevel::Info))
        if ((t.rfind("Walk: ", 0) == 0 || t == "Stand Up") && (walk.empty() || walk.back() != t))
            walk.push_back(t);  // the mover's stand-up writes "Stand Up" twice, the body's once
    EXPECT_EQ(walk, (std::vector<std::string>{"Walk: down the ledge", "Walk: through the tunnel",
                                              "Stand Up", "Walk: reached the end"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // At the end, on the last platform, facing the end wall after the look around.
    SceneObject* player = world.FindObject("Player");
    ASSERT_NE(player, nullptr);
    const Vec3 at = player->transform().position();
    EXPECT_GT(at.z, 34.f);
    EXPECT_LT(at.z, 38.f);
    EXPECT_NEAR(at.y, 0.8f, 0.1f);
    EXPECT_LT(player->transform().forward().x, 0.f) << "the look around ends turned a little left";
}

// Jumping on the way: a jump rises about 1.2 units with either controller, so the player still
// passes through every stretch's trigger (the body once rose 7 units and flew over them).
TEST_P(DemoWalkTest, JumpsOnTheWayStillPassEveryTrigger) {
    GameSession session;
    ASSERT_TRUE(StartDemo(session, GetParam(), "jumps.txt"));
    World& world = session.world();
    SceneObject* player = nullptr;
    float ground = 0.f, highest = 0.f;
    for (int frame = 1; frame <= 900 && !world.quitRequested(); ++frame) {
        session.Step(1.f / 60.f);
        if (!player) player = world.FindObject("Player");
        if (!player) continue;
        // The first jump, at frame 200 on the ledge: its rise over the ledge it left.
        const float y = player->transform().position().y;
        if (frame == 199) ground = highest = y;
        if (frame > 199 && frame < 260) highest = std::max(highest, y);
    }
    std::vector<std::string> walk;
    for (const auto& t : log.Texts(LogLevel::Info))
        if (t.rfind("Walk: ", 0) == 0) walk.push_back(t);
    EXPECT_EQ(walk, (std::vector<std::string>{"Walk: down the ledge", "Walk: through the tunnel",
                                              "Walk: reached the end"}));
    EXPECT_GT(highest - ground, 0.3f) << "the jump at frame 200 left the ledge";
    EXPECT_LT(highest - ground, 1.6f) << "a jump rises about 1.2 units, not 7";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothControllers, DemoWalkTest, ::testing::Values("Walk", "WalkBody"));

}  // namespace
}  // namespace waymark::test

// The demo's walk course, played end to end with its input script in both controller kinds.

#include <gtest/gtest.h>

#include "support/DemoSession.h"
#include "waymark/app/InputScript.h"
#include "waymark/core/ClassWide.h"
#include "waymark/core/Log.h"
#include "waymark/game/player/PlayerControlerManager.h"
#include "waymark/scenes/GameSession.h"

namespace waymark::test {
namespace {

class DemoWalkTest : public ::testing::TestWithParam<const char*> {
protected:
    DemoWalkTest() { ClassWideRegistry::ResetAllForTests(); }
    ~DemoWalkTest() override { ClassWideRegistry::ResetAllForTests(); }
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

INSTANTIATE_TEST_SUITE_P(BothControllers, DemoWalkTest, ::testing::Values("Walk", "WalkBody"));

}  // namespace
}  // namespace waymark::test

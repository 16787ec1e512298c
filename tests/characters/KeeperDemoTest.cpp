// The demo's keeper, played with its input script: it notices the player, talks, points, follows
// the player with its head as they step aside, and looks away when they leave.

#include <gtest/gtest.h>

#include <cmath>

#include "support/DemoSession.h"
#include "waymark/anim/AimConstraint.h"
#include "waymark/anim/AnimParams.h"
#include "waymark/anim/Model.h"
#include "waymark/app/InputScript.h"
#include "waymark/core/Log.h"
#include "waymark/render/Camera.h"
#include "waymark/scenes/GameSession.h"

namespace waymark::test {
namespace {

// Plays one demo scene in steps of 1/60 s and compares the keeper at chosen frames: its state, its
// aim weight, and the angle between its head's direction and the main camera, which serves as the
// player's eye. The frame numbers depend on the timing in the input script, so a change there can
// move them. The log sink belongs to the fixture and exists before the session, so its counts can
// also cover start-up.
class KeeperDemoTest : public ::testing::Test {
protected:
    KeeperDemoTest() {}
    ~KeeperDemoTest() override {}
    MemoryLogSink log;
};

float DegreesBetween(Vec3 a, Vec3 b) {
    const float c = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(c, -1.f, 1.f)));
}

TEST_F(KeeperDemoTest, TheKeeperGesturesAndFollowsThePlayerWithItsHead) {
    GameSession session;
    ASSERT_TRUE(StartDemo(session, "Keeper", "keeper.txt"));
    World& world = session.world();

    SceneObject* keeper = world.FindObject("Keeper");
    ASSERT_NE(keeper, nullptr);
    AnimParams* anim = keeper->GetComponent<AnimParams>();
    AimConstraint* aim = keeper->GetComponent<AimConstraint>();
    const auto head = [&] { return keeper->GetComponent<Model>()->FindNode("Head"); };
    const auto headToEye = [&] {
        return Camera::main(world)->transform().position() - head()->transform().position();
    };
    const auto headForward = [&] { return head()->transform().TransformDirection(Vec3(0, 0, 1)); };

    // Frames add up over the calls: 5, 200, 390, then at most 690. The loop ends early once the
    // game asks to quit, so the last call may ask for more than are left.
    const auto run = [&](int frames) {
        for (int i = 0; i < frames && !world.quitRequested(); ++i)
            session.Step(1.f / 60.f);
    };
    run(5);
    EXPECT_EQ(anim->currentState(), "HandsBehind");
    EXPECT_EQ(aim->weight(), 0.f);
    run(195);  // frame 200: talking close by, fully turned to the player
    EXPECT_EQ(anim->currentState(), "Talking");
    EXPECT_EQ(aim->weight(), 1.f);
    EXPECT_LT(DegreesBetween(headForward(), headToEye()), 1.f);
    run(190);  // frame 390: pointing down the path, the player stepped aside and turned
    EXPECT_EQ(anim->currentState(), "Pointing");
    // If the whole keeper had turned to the player, the head check below would hold without any
    // aim; the angle to the body rules that out.
    const Vec3 body = keeper->transform().forward();
    EXPECT_GT(DegreesBetween(body, headToEye()), 20.f) << "the player is off to one side";
    EXPECT_LT(DegreesBetween(headForward(), headToEye()), 1.f);
    run(300);
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(aim->weight(), 0.f);
    EXPECT_EQ(anim->currentState(), "HandsBehind");

    std::vector<std::string> said;
    // Searching back from position 0 can match only at the start of the line. The comparison below
    // then fixes both the order and the number of lines.
    for (const auto& t : log.Texts(LogLevel::Info))
        if (t.rfind("Keeper: ", 0) == 0) said.push_back(t);
    EXPECT_EQ(said, (std::vector<std::string>{"Keeper: looks at you", "Keeper: talks",
                                              "Keeper: points down the path",
                                              "Keeper: looks away"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

}  // namespace
}  // namespace waymark::test

// A touch layout from level data: on-screen controls drive the same actions as keys and sticks,
// and the look field takes the presses that land on no control.

#include <gtest/gtest.h>

#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/game/input/FixedTouchField.h"
#include "waymark/game/input/InputManager.h"
#include "waymark/game/input/joystickThreshold.h"
#include "waymark/input/InputSystem.h"
#include "waymark/scenes/GameSession.h"

namespace waymark::test {
namespace {

TEST(TouchLayout, OnScreenControlsFromLevelDataDriveTheActions) {
    MemoryLogSink log;
    {
        GameSession session;
        LevelReport report;
        ASSERT_TRUE(session.Open(WAYMARK_SOURCE_DIR "/tests/input/data/game.json", report))
            << ::testing::PrintToString(report.Lines());
        ASSERT_TRUE(session.Start(0, report)) << ::testing::PrintToString(report.Lines());
        World& world = session.world();
        InputSystem& input = world.EnsureSystem<InputSystem>();
        auto step = [&] { session.Step(1.f / 60.f); };
        step();
        game::InputManager* manager = game::InputManager::instance();
        ASSERT_NE(manager, nullptr);
        auto* meter = world.FindObject("StickBase")->GetComponent<game::joystickThreshold>();
        auto* field = world.FindObject("LookField")->GetComponent<game::FixedTouchField>();

        input.TouchDown(1, {150, 150});  // on the knob: finger 0
        step();
        input.TouchMove(1, {150, 240});  // pushed up past its range
        step();
        EXPECT_NEAR(manager->GetPlayerMovement().y, 1.f, 1e-5f);
        EXPECT_FLOAT_EQ(meter->distancePercentage, 1.f);
        EXPECT_FALSE(field->Pressed) << "the stick is above the look field";

        input.TouchDown(2, {1150, 150});  // the jump button: finger 1
        step();
        EXPECT_TRUE(manager->GetJumpButton());
        input.TouchDown(3, {800, 400});  // the look field: finger 2
        step();
        EXPECT_TRUE(field->Pressed);
        EXPECT_EQ(field->PointerId, 2);

        input.SetKey(Key::E, true);
        step();
        input.TouchUp(1, {150, 240});
        step(), step();
        EXPECT_EQ(manager->GetPlayerMovement(), Vec2(0.f));
        EXPECT_EQ(log.Texts(LogLevel::Info),
                  (std::vector<std::string>{"PointerID: 2", "Use pressed"}));
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty())
            << ::testing::PrintToString(log.Texts(LogLevel::Error));
    }
}

}  // namespace
}  // namespace waymark::test

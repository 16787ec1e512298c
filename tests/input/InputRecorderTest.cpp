#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/WorldFixture.h"
#include "waymark/input/InputRecorder.h"
#include "waymark/input/InputSystem.h"
#include "waymark/input/ScriptedInput.h"

namespace waymark::test {
namespace {

// Keeps every change the input system is told of.
class ChangeLog final : public DeviceChangeObserver {
public:
    void OnDeviceChange(const DeviceChange& c) override { changes.push_back(c); }
    void OnDevicesSampled() override {}
    std::vector<DeviceChange> changes;
};

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> w;
    for (size_t i = 0; i < line.size();) {
        size_t j = std::min(line.find(' ', i), line.size());
        if (j > i) w.push_back(line.substr(i, j - i));
        i = j + 1;
    }
    return w;
}

TEST(InputRecorder, EveryDeviceChangeIsWrittenAsTheLineThatMakesItAgain) {
    using Kind = DeviceChange::Kind;
    const DeviceChange changes[] = {
        {Kind::Key, int(Key::LeftShift), true},
        {Kind::Key, int(Key::Backquote), false},
        {Kind::MouseButton, int(MouseButton::Right), true},
        {Kind::GamepadButton, int(GamepadButton::DpadUp), true},
        {Kind::GamepadTrigger, int(GamepadTrigger::Right), false, 0, Vec2(0.1f, 0.f)},
        {Kind::GamepadStick, int(GamepadStick::Left), false, 0, Vec2(-0.70710677f, 1e-7f)},
        {Kind::MouseTo, 0, false, 0, Vec2(640.25f, 359.5f)},
        {Kind::MouseBy, 0, false, 0, Vec2(-3.f, 0.3333333f)},
        {Kind::MouseAt, 0, false, 0, Vec2(12.f, 700.f)},
        {Kind::MouseDelta, 0, false, 0, Vec2(5.f, -2.f)},
        {Kind::MouseScroll, 0, false, 0, Vec2(0.f, -1.f)},
        {Kind::TouchDown, 0, false, -1000, Vec2(100.123f, 50.f)},
        {Kind::TouchMove, 0, false, 72057594037927936, Vec2(1.f, 2.f)},
        {Kind::TouchUp, 0, false, 3, Vec2(1.5f, 2.5f)},
        {Kind::TouchLift, 0, false, 4},
        {Kind::TouchCancel, 0, false, 5},
        {Kind::ReleaseAll},
    };
    for (const DeviceChange& c : changes) {
        const std::string line = InputRecorder::LineOf(c);
        SCOPED_TRACE(line);
        auto w = Words(line);
        DeviceScriptEvent e;
        const Result parsed = ParseDeviceScriptLine(w[0], std::span(w).subspan(1), e);
        ASSERT_TRUE(parsed) << parsed.message();
        InputSystem input;
        ChangeLog seen;
        input.SetDeviceObserver(&seen);
        ApplyDeviceScriptEvent(input, e);
        ASSERT_EQ(seen.changes.size(), 1u);
        const DeviceChange& back = seen.changes[0];
        EXPECT_EQ(back.kind, c.kind);
        EXPECT_EQ(back.code, c.code);
        EXPECT_EQ(back.down, c.down);
        EXPECT_EQ(back.finger, c.finger);
        EXPECT_EQ(back.value, c.value) << "the very same float";
    }
}

// A window reports each motion as a place and a motion; the recording writes the one line that
// does the same, and frames only where something happened.
TEST_F(WorldFixture, RecordingWritesTheFrameTimesAndEachFramesChanges) {
    InputSystem& input = world->EnsureSystem<InputSystem>();
    std::ostringstream out;
    InputRecorder recorder(*world, input, out, 7, "a test");
    Step(1, 0.02f);
    input.SetMousePosition(Vec2(30.f, 40.f));  // moved: a mouse to
    input.AddMouseDelta(Vec2(30.f, 40.f));
    input.SetMousePosition(Vec2(30.f, 40.f));  // stayed (locked): a mouse delta
    input.AddMouseDelta(Vec2(4.f, -1.f));
    input.SetMousePosition(Vec2(30.f, 40.f));  // where it is, with a button: nothing
    input.SetMouseButton(MouseButton::Left, true);
    Step(1, 0.02f);
    input.SetMousePosition(Vec2(50.f, 40.f));  // put elsewhere without that motion: both
    input.AddMouseDelta(Vec2(1.f, 0.f));
    input.SetKey(Key::W, true);
    Step(1, 0.03f);
    Step(1, 0.03f);
    recorder.Finish();
    input.SetKey(Key::W, false);  // after the end: not written
    EXPECT_EQ(out.str(),
              "# a test\n"
              "seed 7\n"
              "screen 1280 720\n"
              "1 dt 0.02\n"
              "2 mouse to 30 40\n"
              "2 mouse delta 4 -1\n"
              "2 mouse down left\n"
              "3 dt 0.03\n"
              "3 mouse at 50 40\n"
              "3 mouse delta 1 0\n"
              "3 key down w\n"
              "4 quit\n");
}

// The sample keeps one press per button and one pointer position: a change that would lose a
// click waits for the next frame, and so does everything after it.
TEST(InputSystem, TwoClicksInOneFrameBecomeClicksInTwoFramesEachWhereItWasMade) {
    InputSystem input;
    input.MoveMouseTo(Vec2(100.f, 50.f));
    input.SetMouseButton(MouseButton::Left, true);
    input.SetMouseButton(MouseButton::Left, false);
    input.MoveMouseTo(Vec2(300.f, 200.f));
    input.SetMouseButton(MouseButton::Left, true);
    input.SetMouseButton(MouseButton::Left, false);
    input.SetKey(Key::E, true);
    input.SetKey(Key::E, false);
    input.SetKey(Key::E, true);
    input.SetKey(Key::E, false);
    const int left = MouseButtonControl(MouseButton::Left).index;
    struct Seen {
        bool clicked;
        Vec2 at;
        bool e;
    };
    const Seen expected[] = {{true, {100.f, 50.f}, false},
                             {true, {300.f, 200.f}, true},
                             {false, {300.f, 200.f}, true},
                             {false, {300.f, 200.f}, false}};
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame + 1);
        input.Sample(frame * 0.1);
        EXPECT_EQ(input.frame().pressed[left], expected[frame].clicked);
        EXPECT_EQ(input.mousePosition(), expected[frame].at);
        EXPECT_EQ(input.WasPressedThisFrame(Key::E), expected[frame].e);
    }
    // A held button dragged across the screen and a press after a release in an earlier frame
    // wait for nothing.
    input.SetMouseButton(MouseButton::Left, true);
    input.MoveMouseTo(Vec2(10.f, 10.f));
    input.Sample(1.0);
    EXPECT_TRUE(input.frame().pressed[left]);
    EXPECT_EQ(input.mousePosition(), Vec2(10.f, 10.f));
}

}  // namespace
}  // namespace waymark::test

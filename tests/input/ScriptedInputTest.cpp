/*
 * Tests the text lines that stand in for real devices, first one at a time and then as a script
 * timed by frames. A line is split into words, parsed into an event and applied to an InputSystem,
 * and its effect shows after the next Sample. The later tests give whole scripts to InputScript,
 * whose player applies each line in the frame named at its start, and check what InputManager
 * reads or which errors come back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "waymark/core/Log.h"
#include "waymark/input/InputSystem.h"
#include "waymark/input/ScriptedInput.h"

namespace waymark::test {
namespace {

// The words are views into the given line, so its text must outlive them. Repeated spaces yield no
// empty words. For "key tap e" the cuts fall at 3, 7 and the end, giving three words.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> w;
    size_t i = 0;
    while (i < line.size()) {
        size_t j = line.find(' ', i);
        if (j == std::string_view::npos) j = line.size();
        if (j > i) w.push_back(line.substr(i, j - i));
        i = j + 1;
    }
    return w;
}

// Returns false for two reasons: the first word is no device verb, in which case error is left
// untouched, or the parse failed, in which case error holds the message. The event is applied only
// after a successful parse, so a bad line changes no device.
bool Apply(InputSystem& input, std::string_view line, std::string* error = nullptr) {
    auto w = Split(line);
    DeviceScriptEvent e;
    if (w.empty() || !IsDeviceScriptVerb(w[0])) return false;
    const Result parsed = ParseDeviceScriptLine(w[0], std::span(w).subspan(1), e);
    if (parsed) ApplyDeviceScriptEvent(input, e);
    if (error) *error = parsed.message();
    return parsed.ok();
}

TEST(ScriptedInput, LinesDriveTheDevices) {
    InputSystem input;
    // All the lines are applied before the one Sample below, so a single frame has to show every
    // effect together.
    for (const char* line :
         {"key down leftShift", "key tap e", "mouse to 100 50", "mouse move 4 -2",
          "mouse down left", "gamepad stick left 0 1", "gamepad down buttonSouth",
          "gamepad trigger right 0.75", "touch down 7 10 20", "mouse scroll 0 1"})
        ASSERT_TRUE(Apply(input, line)) << line;
    input.Sample(0.0);
    const InputFrame& f = input.frame();
    EXPECT_TRUE(input.IsHeld(Key::LeftShift));
    EXPECT_TRUE(input.WasPressedThisFrame(Key::E));
    EXPECT_FALSE(input.IsHeld(Key::E)) << "a tap is down and up before the frame";
    // The relative move builds on the absolute one: 100 + 4 and 50 - 2.
    EXPECT_EQ(input.mousePosition(), Vec2(104.f, 48.f));
    EXPECT_EQ(input.mouseDelta(), Vec2(104.f, 48.f)) << "from the origin, where the pointer began";
    EXPECT_TRUE(input.IsHeld(MouseButton::Left));
    EXPECT_EQ(f.vector[control::kLeftStick], Vec2(0.f, 1.f));
    EXPECT_EQ(f.level[GamepadButtonControl(GamepadButton::South).index], 1.f);
    EXPECT_FLOAT_EQ(f.level[control::kRightTrigger], 0.75f);
    EXPECT_EQ(f.vector[control::kMouseScroll], Vec2(0.f, 1.f));
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);

    // Finger 7 went down at (10, 20), so moving to (15, 20) gives a delta of (5, 0).
    ASSERT_TRUE(Apply(input, "touch move 7 15 20"));
    input.Sample(0.1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[0].delta, Vec2(5.f, 0.f));
    // No place is given, so the touch ends where it last was.
    ASSERT_TRUE(Apply(input, "touch up 7"));
    input.Sample(0.2);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input.touches()[0].position, Vec2(15.f, 20.f));
    // An ended touch is listed for one frame only, and this sample removes it.
    input.Sample(0.3);
    EXPECT_TRUE(input.touches().empty());
}

TEST(ScriptedInput, PointerLineLogsLockAndVisibility) {
    MemoryLogSink log;
    InputSystem input;
    ASSERT_TRUE(Apply(input, "pointer"));
    input.SetPointerLocked(true);
    input.SetPointerVisible(false);
    ASSERT_TRUE(Apply(input, "pointer"));
    // The complete log is compared, so the calls that lock and hide the pointer must write nothing
    // themselves.
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"Pointer: free, visible", "Pointer: locked, hidden"}));
}

TEST(ScriptedInput, MalformedLinesSayWhatWasExpected) {
    struct Case {
        const char* line;
        const char* fragment;
    };
    // Some lines fail on an unknown name and others on their shape, and the two get different
    // messages. In "touch move 0 1 nan" the last word would pass as a number in many parsers, but
    // a coordinate must be finite.
    const Case cases[] = {
        {"key down leftShfit", "unknown key \"leftShfit\""},
        {"key press e", "expected \"key down|up|tap NAME\""},
        {"mouse move 1", "expected \"mouse move DX DY\""},
        {"mouse down thumb", "unknown mouse button \"thumb\""},
        {"gamepad stick up 0 1", "expected \"gamepad stick left|right X Y\""},
        {"gamepad down buttonA", "unknown gamepad button \"buttonA\""},
        {"touch down x 1 2", "expected \"touch down|move FINGER X Y\""},
        {"touch move 0 1 nan", "expected \"touch down|move FINGER X Y\""},
        {"pointer lock", "expected \"pointer\" alone"},
    };
    InputSystem input;
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Apply(input, c.line, &error)) << c.line;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.line << " -> " << error;
    }
}

}  // namespace
}  // namespace waymark::test

#include "support/WorldFixture.h"
#include "waymark/app/InputScript.h"
#include "waymark/game/input/InputManager.h"

namespace waymark::test {
namespace {

TEST_F(WorldFixture, ScriptDeviceLinesReachTheActionsInTheirFrame) {
    InputScript script;
    std::vector<InputScriptError> errors;
    // The leading number is the frame in which a line takes effect, and several lines may share
    // one, as in frame 4.
    ASSERT_TRUE(
        script.Parse("2 key down leftShift\n"
                     "3 touch down 0 10 10\n"
                     "4 touch move 0 14 10\n"
                     "4 mouse move 2 1\n"
                     "5 key up leftShift\n",
                     errors));
    world->AddSystem<InputScriptPlayer>().Play(std::move(script));
    auto& manager = Create("Input").AddComponent<game::InputManager>();
    std::vector<std::string> seen;
    for (int frame = 1; frame <= 5; ++frame) {
        // One digit each for hold, trigger and any-key, then the x of the touch delta and of the
        // mouse delta. In frame 4 the touch goes from 10 to 14 and the mouse moves by 2, giving
        // "100 4 2". In frame 5 shift is up, and the finger still resting on the screen is no new
        // press.
        Step();
        seen.push_back(Concat(manager.GetRunButtonHold(), manager.GetRunButtonTrigger(),
                              manager.Get_Any_IntractButton(), " ", manager.GetTouchDelta0().x, " ",
                              manager.GetMouseDelta().x));
    }
    // Frame 3: the touch is no new any-key press while the held shift key keeps it down.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"000 0 0", "111 0 0", "100 0 0", "100 4 2", "000 0 0"}));
}

TEST(ScriptedInput, BadDeviceLinesAreReportedWithTheirLineBeforeTheRun) {
    InputScript script;
    std::vector<InputScriptError> errors;
    // Parsing goes on after a bad line, so both mistakes are reported in one go: "hold" is no key
    // command, and the touch lacks its Y.
    EXPECT_FALSE(script.Parse("1 key down w\n2 key hold w\n3 touch down 0 1\n", errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].line, 2);
    EXPECT_NE(errors[0].message.find("key down|up|tap"), std::string::npos);
    EXPECT_EQ(errors[1].line, 3);
}

}  // namespace
}  // namespace waymark::test

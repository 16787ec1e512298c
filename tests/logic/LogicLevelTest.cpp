// Logic components placed and wired in level data, run through the engine: the log lines of
// Debuging components show what each list did and in which order.

#include <gtest/gtest.h>

#include "support/LevelFixture.h"
#include "support/LevelSnippet.h"
#include "support/WorldFixture.h"
#include "waymark/game/logic/CountDown.h"
#include "waymark/game/logic/FunctionEvent.h"
#include "waymark/game/logic/IntCases.h"

namespace waymark::test {
namespace {

using LogicLevelTest = WorldFixture;

// A debug line object named `name` saying `text`, and an entry that calls it.
std::string Say(const char* name, const char* text) {
    // Both strings go into the JSON as they are, so they must not contain quotes or backslashes
    // that need escaping.
    return Concat(R"({"name": ")", name, R"(", "components": [{"type": "Debuging", "DebugText": ")",
                  text, R"("}]})");
}
std::string Call(const char* target, const char* component, const char* op,
                 const char* argument = nullptr) {
    // The argument is inserted as raw JSON: a string must bring its own quotes, as in "\"rang\"",
    // and null leaves the key out.
    return Concat(R"({"target": ")", target, R"(", "component": ")", component,
                  R"(", "operation": ")", op, "\"",
                  argument ? Concat(R"(, "argument": )", argument) : "", "}");
}

TEST_F(LogicLevelTest, CasesWalkTakesTheValueOnceAndARelayDrivesThem) {
    // Stage has cases 0, 1 and 0, and the first one also adds 1 to the value while the walk is
    // under way. OnStart triggers the relay, which triggers Stage.
    std::string level =
        Concat(R"({"objects": [)", Say("A", "A"), ",", Say("B", "B"), ",", Say("C", "C"), R"(,
        {"name": "Stage", "components": [{"type": "IntCases", "caseEvents": [
            {"caseValue": 0, "caseEvent": [)",
               Call("A", "Debuging", "_Toggle"), ",", Call("Stage", "IntCases", "AddNum"), R"(]},
            {"caseValue": 1, "caseEvent": [)",
               Call("B", "Debuging", "_Toggle"), R"(]},
            {"caseValue": 0, "caseEvent": [)",
               Call("C", "Debuging", "_Toggle"), R"(]}]}]},
        {"name": "Relay", "components": [{"type": "FunctionEvent", "OnEvent": [)",
               Call("Stage", "IntCases", "_Trigger"), R"(]},
                                         {"type": "OnStart", "customEvent": [)",
               Call("Relay", "FunctionEvent", "_Trigger"), "]}]}]}");
    auto errors = LoadLevelSnippet(*world, level);
    ASSERT_TRUE(errors.empty()) << errors.front();
    Step();
    // The walk began with 0, so the third case still matches although the value is already 1, and
    // B is passed over.
    EXPECT_EQ(Infos(), (std::vector<std::string>{"A", "C"}));
    world->FindObject("Relay")->GetComponent<game::FunctionEvent>()->_Trigger();
    // The second walk starts with 1 and reaches B alone. The log keeps the earlier lines, so B is
    // added at the end.
    EXPECT_EQ(Infos(), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(world->FindObject("Stage")->GetComponent<game::IntCases>()->intNo, 1);
}

using LogicLevelRun = LevelFixture;

TEST_F(LogicLevelRun, TimerRestartedByItsOwnListEndsStoppedAndHaltsAtTimeScaleZero) {
    // The timer's list first records the ring and then tries to start the same timer again, while
    // the list is still running.
    std::string level =
        Concat(R"({"objects": [{"name": "Rec", "components": [{"type": "TestRecorder"}]},
        {"name": "Timer", "components": [{"type": "CouldDown", "TimeDelay": 0.1, "customEvent": [)",
               Call("Rec", "TestRecorder", "Record", "\"rang\""), ",",
               Call("Timer", "CouldDown", "_StartTimer"), R"(]},
                                          {"type": "OnStart", "customEvent": [)",
               Call("Timer", "CouldDown", "_StartTimer"), "]}]}]}");
    // Started by the start step of frame 1: frames 1 and 2 count 0.04 of the 0.1 s.
    EXPECT_TRUE(LoadAndStep(level, 2).calls.empty());
    // These 30 frames pass while the timer has 0.06 s left; at scale zero they must take nothing
    // from it.
    world->time().timeScale = 0.f;
    Step(30);
    world->time().timeScale = 1.f;
    Step(3);
    // Frames 33, 34 and 35 count the remaining 0.06 s at 0.02 s each, so the ring falls on frame
    // 35.
    EXPECT_EQ(Result().calls, Lines{"Rec.Record(rang)@35"}) << "frames 3 to 32 did not count";
    EXPECT_FALSE(Get<game::CouldDown>("Timer")->countdown().isRunning)
        << "the restart inside its own list does not survive the fire";
    // Twenty frames are 0.4 s, four times the delay, so a timer still running would have rung
    // again by now.
    Step(20);
    EXPECT_EQ(Result().calls.size(), 1u);
}

TEST_F(LogicLevelTest, MisspeltOperationAndBadArgumentAreLevelErrors) {
    // Two separate mistakes: an operation name with swapped letters, and SetNum called without the
    // argument it needs. Both must be reported in one pass.
    std::string level = Concat(R"({"objects": [)", Say("A", "A"), R"(,
        {"name": "Gate", "components": [{"type": "FlipFlop", "CaseTrueEvent": [)",
                               Call("A", "Debuging", "_Toggel"), R"(], "CaseFalseEvent": [)",
                               Call("Gate", "IntCases", "SetNum"), R"(]},
                                         {"type": "IntCases"}]}]})");
    auto errors = CheckLevelSnippet(*world, level);
    ASSERT_EQ(errors.size(), 2u);
    // Joined so that the searches below do not depend on which error comes first.
    std::string all = errors[0] + "\n" + errors[1];
    EXPECT_NE(all.find("CaseTrueEvent/0/operation: unknown operation"), std::string::npos) << all;
    EXPECT_NE(all.find("\"_Toggel\""), std::string::npos) << all;
    EXPECT_NE(all.find("did you mean \"_Toggle\""), std::string::npos) << all;
    EXPECT_NE(all.find("IntCases.SetNum takes an int argument"), std::string::npos) << all;
}

}  // namespace
}  // namespace waymark::test

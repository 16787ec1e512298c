// Operations that an OnStart list calls before the first frame find their components ready
// whatever the order of the objects in the file: each case runs as written (the list first)
// and with its objects reversed, and must record the same calls, on the same frames, with no
// error.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "support/LevelFixture.h"
#include "support/LevelSnippet.h"

namespace waymark::test {
namespace {

// The objects text is a comma-separated run of JSON objects without the enclosing array. The test
// adds the brackets and the comma before "Rec", so the text must not end with a comma itself.
struct OrderCase {
    const char* name;
    const char* objects;  // after the recorder "Rec"; the OnStart list comes first
    // Has to reach the last expected call; frames beyond it would show a call that came twice.
    int frames;
    Lines calls;
};

// In the first case Clock starts before frame 1 and its 0.04 s take two frames of 0.02 s, so it
// records on frame 2. It starts Rewind during that frame, and Rewind must answer on frame 3, not
// on frame 2.
const OrderCase kCases[] = {
    {"a timer started by another's list counts from the next frame",
     R"({"name": "Go", "components": [{"type": "OnStart", "customEvent": [
          {"target": "Clock", "component": "CouldDown", "operation": "_StartTimer"}]}]},
        {"name": "Clock", "components": [{"type": "CouldDown", "TimeDelay": 0.04, "customEvent": [
          {"target": "Rec", "component": "TestRecorder", "operation": "Record", "argument": "clock"},
          {"target": "Rewind", "component": "CouldDown", "operation": "_StartTimer"}]}]},
        {"name": "Rewind", "components": [{"type": "CouldDown", "customEvent": [
          {"target": "Rec", "component": "TestRecorder", "operation": "Record", "argument": "rewind"}]}]})",
     5,
     {"Rec.Record(clock)@2", "Rec.Record(rewind)@3"}},
    {"a door opened by the list has found the player",
     R"({"name": "Go", "components": [{"type": "OnStart", "customEvent": [
          {"target": "Door", "component": "DoorSystem", "operation": "Open"}]}]},
        {"name": "Door", "components": [{"type": "DoorSystem", "smooth": 1, "OnDoorClose": [
          {"target": "Rec", "component": "TestRecorder", "operation": "Record", "argument": "opens"}]}]},
        {"name": "Player", "tag": "Player", "position": [0, 0, -2]})",
     2,
     {"Rec.Record(opens)@1"}},
    {"a box picked up by the list has found its pickup manager",
     R"({"name": "Go", "components": [{"type": "OnStart", "customEvent": [
          {"target": "Box", "component": "PickableObject", "operation": "_PickThisObject"}]}]},
        {"name": "Box", "components": [{"type": "BoxCollider"}, {"type": "PhysicsBody"},
          {"type": "PickableObject", "PickTransform": "Hands", "OnPickThisObject": [
            {"target": "Rec", "component": "TestRecorder", "operation": "Record", "argument": "picked"}]}]},
        {"name": "Hands", "components": [{"type": "PickupManager"}]})",
     2,
     {"Rec.Record(picked)@1"}},
};

class StartOrderTest : public LevelFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(StartOrderTest, TheListFindsItsTargetsReadyInEitherOrder) {
    const OrderCase& c = GetParam();
    const std::string level = Concat(R"({"objects": [)", c.objects, R"(,
        {"name": "Rec", "components": [{"type": "TestRecorder"}]}]})");
    for (const std::string& json : {level, ReversedObjects(level)}) {
        SCOPED_TRACE(json == level ? "as written" : "reversed");
        TestRecorder::Clear();
        log.Clear();
        // Each order gets a fresh world, and the scene pointer is renewed with it because the old
        // one belonged to the world just replaced. Without the two Clear calls above, calls and
        // errors of the first order would count against the second.
        world = std::make_unique<World>();
        scene = &world->CreateScene("Test");
        const Run run = LoadAndStep(json, c.frames);
        EXPECT_EQ(run.calls, c.calls);
        // front() is evaluated only when the check fails, so there is an error to print.
        EXPECT_TRUE(Errors().empty()) << Errors().front();
    }
}

// GoogleTest accepts only letters, digits and underscores here, so "another's list" becomes
// "another_s_list". Two names that differ only in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Table, StartOrderTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    // The cast to unsigned char keeps isalnum defined for bytes that are negative as plain char.
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

}  // namespace
}  // namespace waymark::test

// What one component's Update starts in another takes its first step on the next frame, whatever
// the two types are called and whatever the order of the objects in the file: each case runs the
// same scene with a kicker named before and after the timer's and the ticker's types, as written
// and reversed, and must give the same frame for every step.

#include <gtest/gtest.h>

#include <string>

#include "support/LevelFixture.h"
#include "support/LevelSnippet.h"

namespace waymark::test {
namespace {

Lines gTicks;

// Raises its list in its Update on frame `kickFrame`.
class Kicker : public Component {
public:
    void Update() override {
        if (time().frameCount == static_cast<uint64_t>(kickFrame)) OnKick.Raise();
    }
    int32_t kickFrame = 1;
    EventList OnKick;
};
// The same step under a name sorting before every game type, and one sorting after.
class EarlyKicker : public Kicker {};
class LateKicker : public Kicker {};

// Records each Update as "Object@frame"; disables itself after the Update of `stopFrame`, and
// `_On` enables it again.
class Ticker : public Component {
public:
    void Update() override {
        gTicks.push_back(Concat(object().name(), "@", time().frameCount));
        if (time().frameCount == static_cast<uint64_t>(stopFrame)) SetEnabled(false);
    }
    void _On() { SetEnabled(true); }
    int32_t stopFrame = 0;
};
class EarlyTicker : public Ticker {};
class LateTicker : public Ticker {};

template <class T>
void DescribeKicker(TypeBuilder<T>& type) {
    type.template Field<&Kicker::kickFrame>("kickFrame");
    type.template Field<&Kicker::OnKick>("OnKick");
}
template <class T>
void DescribeTicker(TypeBuilder<T>& type) {
    type.template Field<&Ticker::stopFrame>("stopFrame");
    type.template Operation<&Ticker::_On>("_On");
}
WAYMARK_COMPONENT(EarlyKicker, "AaaTestKicker") {
    DescribeKicker(type);
}
WAYMARK_COMPONENT(LateKicker, "ZzzTestKicker") {
    DescribeKicker(type);
}
WAYMARK_COMPONENT(EarlyTicker, "AaaTestTicker") {
    DescribeTicker(type);
}
WAYMARK_COMPONENT(LateTicker, "ZzzTestTicker") {
    DescribeTicker(type);
}

// {kicker} and {ticker} stand for the type names of a case.
constexpr const char* kScene = R"({"objects": [
    {"name": "Kick", "components": [{"type": "{kicker}", "kickFrame": 2, "OnKick": [
      {"target": "Clock", "component": "CouldDown", "operation": "_StartTimer"},
      {"target": "Tock", "component": "{ticker}", "operation": "_On"}]}]},
    {"name": "Clock", "components": [{"type": "CouldDown", "TimeDelay": 0.04, "customEvent": [
      {"target": "Rec", "component": "TestRecorder", "operation": "Record", "argument": "clock"}]}]},
    {"name": "Tock", "components": [{"type": "{ticker}", "stopFrame": 1}]},
    {"name": "Rec", "components": [{"type": "TestRecorder"}]}]})";

std::string Fill(std::string text, std::string_view key, std::string_view value) {
    for (size_t at; (at = text.find(key)) != std::string::npos;)
        text.replace(at, key.size(), value);
    return text;
}

class UpdateOrderTest : public LevelFixture {};

TEST_F(UpdateOrderTest, WhatAnUpdateStartsStepsFromTheNextFrameWhateverTheNamesAndTheOrder) {
    struct Names {
        const char* kicker;
        const char* ticker;
    };
    // The kicker's type comes before the timer's and the ticker's, then after them.
    for (const Names n :
         {Names{"AaaTestKicker", "ZzzTestTicker"}, Names{"ZzzTestKicker", "AaaTestTicker"}}) {
        const std::string level = Fill(Fill(kScene, "{kicker}", n.kicker), "{ticker}", n.ticker);
        for (const std::string& json : {level, ReversedObjects(level)}) {
            SCOPED_TRACE(Concat(n.kicker, " with ", n.ticker, json == level ? "" : ", reversed"));
            TestRecorder::Clear();
            gTicks.clear();
            log.Clear();
            world = std::make_unique<World>();
            scene = &world->CreateScene("Test");
            const Run run = LoadAndStep(json, 5);
            // Started on frame 2: the timer counts frames 3 and 4; the ticker, stopped after
            // frame 1, steps again from frame 3.
            EXPECT_EQ(run.calls, Lines{"Rec.Record(clock)@4"});
            EXPECT_EQ(gTicks, (Lines{"Tock@1", "Tock@3", "Tock@4", "Tock@5"}));
            EXPECT_TRUE(Errors().empty()) << Errors().front();
        }
    }
}

}  // namespace
}  // namespace waymark::test

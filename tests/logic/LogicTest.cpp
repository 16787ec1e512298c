// Gates, cases and timers wired the way a level wires them, with a probe component recording
// what each list called and what the state was at that moment.

#include <gtest/gtest.h>

#include "support/Wiring.h"
#include "support/WorldFixture.h"
#include "waymark/game/logic/CountDown.h"
#include "waymark/game/logic/Debuging.h"
#include "waymark/game/logic/FlipFlop.h"
#include "waymark/game/logic/FunctionEvent.h"
#include "waymark/game/logic/IfCondition.h"
#include "waymark/game/logic/IntCases.h"
#include "waymark/game/logic/OnStart.h"
#include "waymark/game/logic/RandomCountDown.h"

namespace waymark::test {
namespace {

using namespace waymark::game;

std::vector<std::string> gHits;

// Records "label" (the string argument) each time a list calls it.
class TestProbe : public Component {
public:
    void Hit(std::string label) { gHits.push_back(std::move(label)); }
    void RecordFlip(SceneObject* o) {
        if (auto* ff = o ? o->GetComponent<FlipFlop>() : nullptr)
            gHits.push_back(Concat("Flip=", ff->Flip));
    }
};
WAYMARK_COMPONENT(TestProbe, "TestProbe") {
    type.Operation<&TestProbe::Hit>("Hit");
    type.Operation<&TestProbe::RecordFlip>("RecordFlip");
}

// A timer class built on CouldDown, as a game might add one.
class DerivedTimer final : public CouldDown {};
WAYMARK_COMPONENT(DerivedTimer, "LogicTestDerivedTimer") {
    type.Base<CouldDown>();
}

class LogicTest : public WorldFixture {
protected:
    LogicTest() { gHits.clear(); }

    template <class T>
    T& Add(const char* name) {
        return Create(name).AddComponent<T>();
    }
    void Hit(EventList& list, const char* label) { Wire(list, probe, "Hit", Arg::String(label)); }

    TestProbe& probe = Add<TestProbe>("Probe");
};

TEST_F(LogicTest, FlipFlopAlternatesAndRaisesBeforeItFlips) {
    auto& ff = Add<FlipFlop>("Gate");
    Hit(ff.CaseFalseEvent, "false");
    Hit(ff.CaseTrueEvent, "true");
    // A list entry that reads Flip while the list runs sees the value that chose the list.
    Wire(ff.CaseFalseEvent, probe, "RecordFlip", Arg::ObjectRef(&ff.object()));
    Step();
    for (int i = 0; i < 3; ++i)
        ff._Toggle();
    EXPECT_EQ(gHits, (std::vector<std::string>{"false", "Flip=0", "true", "false", "Flip=0"}));
    EXPECT_TRUE(ff.Flip);
    gHits.clear();
    ff.CaseTrue();
    ff.CaseFalse();
    EXPECT_TRUE(ff.Flip) << "CaseTrue and CaseFalse leave Flip alone";
    ff._Toggle();
    EXPECT_EQ(gHits.back(), "true");
}

TEST_F(LogicTest, FlipFlopToggleOnStartRaisesFalseOnceAndLeavesFlipTrue) {
    auto& ff = Add<FlipFlop>("Gate");
    ff.toggleOnStart = true;
    Hit(ff.CaseFalseEvent, "false");
    Step(3);
    EXPECT_EQ(gHits, std::vector<std::string>{"false"});
    EXPECT_TRUE(ff.Flip);
}

TEST_F(LogicTest, IfConditionChecksTheValueJustSet) {
    auto& c = Add<IfCondition>("Cond");
    Hit(c.OnTrueEvent, "true");
    Hit(c.OnFalseEvent, "false");
    c._Check();
    EventList list;
    Wire(list, c, "_SetBool", Arg::Bool(true));
    Wire(list, c, "_Check");
    list.Raise();
    EXPECT_EQ(gHits, (std::vector<std::string>{"false", "true"}));
}

TEST_F(LogicTest, RelayOnStartAndDebugLine) {
    auto& relay = Add<FunctionEvent>("Relay");
    auto& debug = Add<Debuging>("Debug");
    debug.DebugText = "Door opened";
    Wire(relay.OnEvent, debug, "_Toggle");
    auto& start = Add<OnStart>("Start");
    Wire(start.customEvent, relay, "_Trigger");
    Step();
    start.object().SetActive(false);
    start.object().SetActive(true);
    Step(2);
    EXPECT_EQ(Infos(), std::vector<std::string>{"Door opened"}) << "OnStart raises once only";
    relay._Trigger();
    EXPECT_EQ(Infos().size(), 2u);
}

TEST_F(LogicTest, IntCasesRaiseEveryMatchInOrderAndTakeTheValueOnce) {
    auto& cases = Add<IntCases>("Stage");
    cases.caseEvents.resize(4);
    cases.caseEvents[0].caseValue = 0;
    Hit(cases.caseEvents[0].caseEvent, "A");
    Wire(cases.caseEvents[0].caseEvent, cases, "AddNum");
    cases.caseEvents[1].caseValue = 1;
    Hit(cases.caseEvents[1].caseEvent, "B");
    cases.caseEvents[2].caseValue = 0;
    Hit(cases.caseEvents[2].caseEvent, "C");
    cases.caseEvents[3].caseValue = -2;
    Hit(cases.caseEvents[3].caseEvent, "negative");

    cases._Trigger();
    EXPECT_EQ(gHits, (std::vector<std::string>{"A", "C"})) << "B must not match in the same walk";
    EXPECT_EQ(cases.intNo, 1);
    cases._Trigger();
    EXPECT_EQ(gHits.back(), "B");

    gHits.clear();
    cases.SetNum(-2);
    cases.AddNum();
    cases.SetNum(-2);
    EXPECT_TRUE(gHits.empty()) << "SetNum and AddNum raise nothing";
    cases._Trigger();
    EXPECT_EQ(gHits, std::vector<std::string>{"negative"});
    cases.SetNum(7);
    cases._Trigger();
    EXPECT_EQ(gHits.size(), 1u);
    cases.SetNum(INT32_MAX);
    cases.AddNum();
    EXPECT_EQ(cases.intNo, INT32_MIN);
}

TEST_F(LogicTest, CountDownFiresOnceAfterItsDelayAndStopsWithTheFullDelay) {
    auto& t = Add<CouldDown>("Timer");
    t.TimeDelay = 0.1f;  // five frames
    Hit(t.customEvent, "fired");
    Step();
    t._StartTimer();
    Step(4);
    EXPECT_TRUE(gHits.empty());
    Step();
    EXPECT_EQ(gHits.size(), 1u);
    EXPECT_FALSE(t.countdown().isRunning);
    EXPECT_FLOAT_EQ(t.countdown().remainingTime, 0.1f);
    t._StartTimer();
    Step(3);
    t._StartTimer();  // no effect on a running timer
    Step(2);
    EXPECT_EQ(gHits.size(), 2u);
    // Reset and start again times the full delay.
    t._StartTimer();
    Step(3);
    t._ResetTimer();
    t._StartTimer();
    Step(4);
    EXPECT_EQ(gHits.size(), 2u);
    Step();
    EXPECT_EQ(gHits.size(), 3u);
}

TEST_F(LogicTest, CountDownFiresOnTheFrameItsDelayIsReachedDespiteRounding) {
    // Frame times summed in float fall a hair short of the delay; the timer must not wait a
    // whole extra frame for it.
    struct Case {
        float delay, dt;
        int frames;
    } cases[] = {{2.f, 0.02f, 100}, {1.f, 1.f / 60.f, 60}, {3.f, 0.1f, 30}, {0.5f, 0.02f, 25}};
    for (const auto& c : cases) {
        auto& t = Add<CouldDown>("Timer");
        t.TimeDelay = c.delay;
        Step();
        t._StartTimer();
        int fired = 0;
        for (int f = 1; f <= c.frames + 2 && !fired; ++f) {
            world->Step(c.dt);
            if (!t.countdown().isRunning) fired = f;
        }
        EXPECT_EQ(fired, c.frames) << c.delay << " s in steps of " << c.dt;
        world->Destroy(t.object());
    }
}

TEST_F(LogicTest, TimerThatRestartsItselfFromItsListEndsStopped) {
    auto& t = Add<CouldDown>("Timer");
    Wire(t.customEvent, t, "_StartTimer");
    auto& r = Add<RandomCountDown>("Random");
    r.minTime = r.maxTime = 0.04f;
    Wire(r.customEvent, r, "_StartTimer");
    Step();
    t._StartTimer();
    r._StartTimer();
    Step();  // a zero delay fires on the first frame after the start
    EXPECT_FALSE(t.countdown().isRunning);
    Step(2);
    EXPECT_FALSE(r.countdown().isRunning);
    EXPECT_FLOAT_EQ(r.countdown().remainingTime, 0.04f) << "the new delay is drawn, but the timer is stopped";
}

TEST_F(LogicTest, TimersHaltWhileTheTimeScaleIsZero) {
    auto& t = Add<CouldDown>("Timer");
    t.TimeDelay = 0.1f;
    Hit(t.customEvent, "fired");
    Step();
    t._StartTimer();
    Step(2);
    world->time().timeScale = 0.f;
    Step(50);
    EXPECT_TRUE(gHits.empty());
    EXPECT_NEAR(t.countdown().remainingTime, 0.06f, 1e-5f);
    world->time().timeScale = 1.f;
    Step(3);
    EXPECT_EQ(gHits.size(), 1u);
}

// A running timer's countdown is held in the frame's batch, not in the timer: it must follow
// the timer out of the batch and back, through the batch closing the gaps that others leave,
// and through a list that grows the batch while the timer that raised it is being stepped.
TEST_F(LogicTest, TimersKeepTheirCountdownAsOthersLeaveAndJoinTheFrame) {
    auto& trigger = Add<CouldDown>("Trigger");
    trigger.TimeDelay = 0.04f;  // two frames
    auto& paused = Add<CouldDown>("Paused");
    auto& doomed = Add<CouldDown>("Doomed");
    auto& late = Add<CouldDown>("Late");  // moves down the batch as the two above leave it
    std::vector<CouldDown*> sleepers;
    for (int i = 0; i < 64; ++i)
        sleepers.push_back(&Add<CouldDown>("Sleeper"));
    for (CouldDown* t : {&paused, &doomed, &late}) {
        t->TimeDelay = 0.1f;  // five frames
        Hit(t->customEvent, t->object().name().c_str());
    }
    for (CouldDown* t : sleepers)
        t->TimeDelay = 0.02f;
    Step();
    for (CouldDown* t : sleepers)
        t->SetEnabled(false);
    trigger.customEvent.AddListener([&] {
        paused.SetEnabled(false);
        world->Destroy(doomed.object());
        for (CouldDown* t : sleepers) {  // joins the batch now, growing its table
            t->SetEnabled(true);
            t->_StartTimer();
        }
    });
    for (CouldDown* t : {&trigger, &paused, &doomed, &late})
        t->_StartTimer();
    const FieldInfo& remaining = *TypeOf<CouldDown>().FindField("remainingTime");
    auto remainingOf = [&](CouldDown& t) { return *static_cast<float*>(remaining.address(&t)); };
    Step();
    EXPECT_NEAR(remainingOf(late), 0.08f, 1e-6f) << "the field reads the running countdown";

    Step();  // the trigger fires
    EXPECT_FALSE(trigger.countdown().isRunning);
    EXPECT_FLOAT_EQ(trigger.countdown().remainingTime, 0.04f);
    // Taken out by the trigger's list after this frame's step, which every timer of the batch
    // takes before any fires, whatever their slots.
    EXPECT_NEAR(remainingOf(paused), 0.06f, 1e-6f) << "kept while out of the frame";
    Step(2);
    EXPECT_TRUE(gHits.empty());
    for (CouldDown* t : sleepers)
        EXPECT_FALSE(t->countdown().isRunning) << "each woken timer ran its own delay";
    Step();
    EXPECT_EQ(gHits, std::vector<std::string>{"Late"}) << "on its fifth frame, after the moves";
    paused.SetEnabled(true);
    Step(2);
    EXPECT_EQ(gHits.size(), 1u);
    Step();
    EXPECT_EQ(gHits, (std::vector<std::string>{"Late", "Paused"})) << "the rest of its delay";
    *static_cast<float*>(remaining.address(&late)) = 0.04f;  // written where the batch reads it
    late._StartTimer();
    Step();
    EXPECT_EQ(gHits.size(), 2u);
    Step();
    EXPECT_EQ(gHits.back(), "Late");
}

TEST_F(LogicTest, ATimerClassDerivedFromCountDownCountsDownLikeIt) {
    auto& t = Add<DerivedTimer>("Timer");
    t.TimeDelay = 0.1f;
    Hit(t.customEvent, "fired");
    Step();
    t._StartTimer();
    Step(4);
    EXPECT_TRUE(gHits.empty());
    EXPECT_NEAR(t.countdown().remainingTime, 0.02f, 1e-6f);
    Step(3);
    EXPECT_EQ(gHits.size(), 1u);
}

TEST_F(LogicTest, RandomCountDownDrawsWithinBoundsEvenWhenTheyAreReversed) {
    auto& r = Add<RandomCountDown>("Random");
    Step();
    for (auto [lo, hi] : {std::pair{1.f, 3.f}, std::pair{3.f, 1.f}, std::pair{2.f, 2.f}}) {
        r.minTime = lo;
        r.maxTime = hi;
        for (int i = 0; i < 50; ++i) {
            r._StartTimer();
            EXPECT_GE(r.countdown().remainingTime, std::min(lo, hi));
            EXPECT_LE(r.countdown().remainingTime, std::max(lo, hi));
        }
    }
    r._ResetTimer();
    EXPECT_FALSE(r.countdown().isRunning);
}

}  // namespace
}  // namespace waymark::test

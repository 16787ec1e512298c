/*
 * Steps a world by hand and compares the exact frames in which delayed calls, routine resumes and
 * fixed steps happen. Every test that schedules something does so on one TestTicker, whose vectors
 * fill with frame numbers as the scheduler calls back. Time moves only through Step, so a delay
 * turns into a frame count: 0.1 s at 0.02 s a frame is five frames.
 */
#include <gtest/gtest.h>

#include "support/WorldFixture.h"

namespace waymark::test {
namespace {

// Counts delayed calls and routine steps, recording the frame of each.
class TestTicker : public Component {
public:
    void Tick() { tickFrames.push_back(time().frameCount); }
    // The flag only means something while tickFrames is still empty beforehand, since it tests for
    // any recorded tick, not for a new one.
    void ScheduleZero() {
        Invoke<&TestTicker::Tick>(0.f);
        ranInsideCall = !tickFrames.empty();
    }
    // Records one frame number per resume. Started in frame 1 with a wait of 0.04 s it leaves 1,
    // 2, 4: the wait begins in frame 2, after NextFrame, and lasts two frames.
    Routine Steps(float wait) {
        steps.push_back(time().frameCount);
        co_await NextFrame{};
        steps.push_back(time().frameCount);
        co_await WaitSeconds{wait};
        steps.push_back(time().frameCount);
    }
    Routine Forever() {
        while (true) {
            ++forever;
            co_await NextFrame{};
        }
    }
    std::vector<uint64_t> tickFrames, steps;
    int forever = 0;
    bool ranInsideCall = false;
};

// InvokeOperation finds Tick through this registered name; an unregistered name makes it return
// false and log an error.
WAYMARK_COMPONENT(TestTicker, "TestTicker") {
    type.Operation<&TestTicker::Tick>("Tick");
}

class SchedulerTest : public WorldFixture {
protected:
    // Member initialisers run after the base constructor, so the fixture's world already exists
    // when Create is called.
    TestTicker& ticker = Create("T").AddComponent<TestTicker>();
};

TEST_F(SchedulerTest, DelayedCallRunsOnceItsGameTimeHasPassed) {
    ticker.Invoke<&TestTicker::Tick>(0.1f);  // five frames of 0.02 s
    Step(4);
    EXPECT_TRUE(ticker.tickFrames.empty());
    Step();
    EXPECT_EQ(ticker.tickFrames, std::vector<uint64_t>{5});
    Step(10);
    EXPECT_EQ(ticker.tickFrames.size(), 1u);
}

TEST_F(SchedulerTest, ZeroDelayNeverRunsInsideTheSchedulingCall) {
    Step();
    ticker.ScheduleZero();
    EXPECT_FALSE(ticker.ranInsideCall);
    EXPECT_TRUE(ticker.tickFrames.empty());
    Step();
    EXPECT_EQ(ticker.tickFrames, std::vector<uint64_t>{2});
}

TEST_F(SchedulerTest, CallsByOperationNameQueueUpWithoutCancelling) {
    ticker.InvokeOperation("Tick", 0.f);
    ticker.InvokeOperation("Tick", 0.f);  // later calls do not cancel earlier ones
    Step();
    EXPECT_EQ(ticker.tickFrames, (std::vector<uint64_t>{1, 1}));
    EXPECT_FALSE(ticker.InvokeOperation("NoSuchOperation", 0.f));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchOperation"));
}

TEST_F(SchedulerTest, TimeScaleZeroFreezesDelayedCallsAndSecondWaits) {
    ticker.Invoke<&TestTicker::Tick>(0.05f);
    ticker.StartRoutine(ticker.Steps(0.05f));
    Step();  // routine: second step (after NextFrame)
    world->time().timeScale = 0.f;
    Step(100);
    EXPECT_TRUE(ticker.tickFrames.empty());
    EXPECT_EQ(ticker.steps.size(), 2u) << "the seconds wait does not end while paused";
    world->time().timeScale = 1.f;
    // Three frames give 0.06 s, enough for the routine's whole 0.05 s wait, which began in the
    // frame before the pause.
    Step(3);
    EXPECT_EQ(ticker.tickFrames.size(), 1u);
    EXPECT_EQ(ticker.steps.size(), 3u);
}

TEST_F(SchedulerTest, RoutineFirstStepRunsInsideTheStartingCall) {
    world->Step(kDt);
    RoutineHandle h = ticker.StartRoutine(ticker.Steps(0.04f));
    EXPECT_EQ(ticker.steps, std::vector<uint64_t>{1})
        << "first step ran before StartRoutine returned";
    EXPECT_TRUE(world->scheduler().IsRunning(h));
    Step();
    EXPECT_EQ(ticker.steps, (std::vector<uint64_t>{1, 2}));
    Step();  // 0.02 of 0.04 s
    EXPECT_EQ(ticker.steps.size(), 2u);
    Step();
    EXPECT_EQ(ticker.steps, (std::vector<uint64_t>{1, 2, 4}));
    EXPECT_FALSE(world->scheduler().IsRunning(h));
}

TEST_F(SchedulerTest, RoutinesStopByHandleAndWithTheirComponent) {
    RoutineHandle h = ticker.StartRoutine(ticker.Forever());
    Step(3);
    // One pass inside StartRoutine plus one for each of three frames.
    EXPECT_EQ(ticker.forever, 4);
    ticker.StopRoutine(h);
    Step(3);
    EXPECT_EQ(ticker.forever, 4);

    ticker.StartRoutine(ticker.Forever());
    Ref<TestTicker> ref(ticker);
    // Forever has no end of its own, so a running count of zero can only come from its owner's
    // destruction.
    world->Destroy(ticker.object());
    Step(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world->scheduler().runningRoutineCount(), 0u);
}

TEST_F(SchedulerTest, DelayedCallOfADestroyedComponentIsDropped) {
    ticker.Invoke<&TestTicker::Tick>(0.02f);
    world->Destroy(ticker);
    Step(3);  // would crash under the sanitizer if the call ran on the freed component
    EXPECT_EQ(world->scheduler().pendingCallCount(), 0u);
}

TEST_F(SchedulerTest, FixedStepsAccumulateScaledTimeWithACap) {
    world->time().fixedDeltaTime = 0.02f;
    double before = world->time().fixedTime;
    Step(1, 0.05f);  // two steps, 0.01 left over
    EXPECT_NEAR(world->time().fixedTime - before, 0.04, 1e-6);
    Step(1, 0.01f);  // the leftover makes a third
    EXPECT_NEAR(world->time().fixedTime - before, 0.06, 1e-6);
    world->time().timeScale = 0.f;
    Step(5, 0.05f);
    EXPECT_NEAR(world->time().fixedTime - before, 0.06, 1e-6);
    world->time().timeScale = 1.f;
    // Uncapped, 10 s would ask for 500 steps of 0.02 s.
    Step(1, 10.f);  // a stall runs at most the cap of steps
    EXPECT_NEAR(world->time().fixedTime - before, 0.06 + 0.02 * world->time().maxFixedStepsPerFrame,
                1e-6);
}

}  // namespace
}  // namespace waymark::test

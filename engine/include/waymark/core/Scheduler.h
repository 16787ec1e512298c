#pragma once
// Delayed calls and routines of one world, both measured in game time.

#include <cstdint>
#include <vector>

#include "waymark/core/Ref.h"
#include "waymark/core/Routine.h"

namespace waymark {

class Component;
struct OperationInfo;
struct Time;

class Scheduler {
public:
    using Call = void (*)(Component*);

    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Schedules `call` (or, when null, the argument-less `operation`) on `target` after `delay`
    /// game seconds. Runs on a later frame than the current one, even for a delay of 0.
    void Schedule(Component& target, Call call, const OperationInfo* operation, float delay);
    /// Runs the delayed calls that are due; called once a frame by the world.
    void RunDelayedCalls();
    size_t pendingCallCount() const { return calls_.size(); }

    /// Takes over `routine`, owned by `owner`, and runs its first step now.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    /// True while the routine has neither finished nor been stopped.
    bool IsRunning(RoutineHandle handle) const;
    /// Resumes every routine whose wait is over; called once a frame by the world.
    void ResumeRoutines();
    size_t runningRoutineCount() const;

private:
    struct DelayedCall {
        double due;
        uint64_t seq;
        uint64_t frame;  // frame in which it was scheduled
        Ref<Component> target;
        Call call;
        const OperationInfo* operation;
    };
    struct RoutineSlot {
        Routine::Handle handle;
        Ref<Component> owner;
        uint64_t id = 0;
        bool running = false;  // inside resume()
        bool stopRequested = false;
    };
    static bool Later(const DelayedCall& a, const DelayedCall& b);
    bool Resume(RoutineSlot& slot);  // false when the routine is over
    void Compact();

    const Time& time_;
    std::vector<DelayedCall> calls_;  // a min-heap on (due, seq)
    uint64_t nextSeq_ = 1;
    std::vector<RoutineSlot> routines_;
    uint64_t nextRoutineId_ = 1;
    int resumeDepth_ = 0;
    bool needsCompact_ = false;
};

}  // namespace waymark

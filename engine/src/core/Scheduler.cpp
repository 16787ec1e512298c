#include "waymark/core/Scheduler.h"

#include <algorithm>

#include "waymark/core/Component.h"
#include "waymark/core/Log.h"
#include "waymark/core/Time.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

namespace {
// Game time is a sum of float frame times: allow for rounding when deciding that a wait is over.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
}

bool Scheduler::Later(const DelayedCall& a, const DelayedCall& b) {
    if (a.due != b.due) return a.due > b.due;
    return a.seq > b.seq;
}

void Scheduler::Schedule(Component& target, Call call, const OperationInfo* operation,
                         float delay) {
    if (!(delay >= 0.f)) delay = 0.f;  // negative or NaN delays run as soon as allowed
    calls_.push_back(DelayedCall{time_.time + delay, nextSeq_++, time_.frameCount,
                                 Ref<Component>(&target), call, operation});
    std::push_heap(calls_.begin(), calls_.end(), Later);
}

void Scheduler::RunDelayedCalls() {
    // Ordered by due time, then by scheduling order. Calls scheduled in this frame never run in
    // it; they all sort after any call that is runnable now, so the first one found ends the pass.
    while (!calls_.empty()) {
        const DelayedCall& top = calls_.front();
        if (top.due > time_.time + kTimeSlack || top.frame >= time_.frameCount) break;
        std::pop_heap(calls_.begin(), calls_.end(), Later);
        DelayedCall call = calls_.back();
        calls_.pop_back();
        Component* c = call.target.Get();
        if (!c || c->destroyPending()) continue;
        if (call.call)
            call.call(c);
        else if (call.operation)
            call.operation->invoke(c, Arg{});
    }
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    RoutineSlot slot;
    slot.handle = h;
    slot.owner = Ref<Component>(&owner);
    slot.id = nextRoutineId_++;
    routines_.push_back(slot);
    RoutineHandle handle{slot.id};
    // The first step runs inside the starting call. Find the slot again afterwards: the step
    // may have started other routines.
    size_t index = routines_.size() - 1;
    if (!Resume(routines_[index])) {
        auto it = std::find_if(routines_.begin(), routines_.end(),
                               [&](const RoutineSlot& s) { return s.id == handle.id; });
        if (it != routines_.end()) {
            if (it->handle) it->handle.destroy();
            it->handle = {};
            needsCompact_ = true;
        }
    }
    if (resumeDepth_ == 0) Compact();
    return handle;
}

bool Scheduler::Resume(RoutineSlot& slot) {
    // `slot` may move while the routine runs (routines_ can grow); work from a copy of its id.
    const uint64_t id = slot.id;
    Routine::Handle h = slot.handle;
    slot.running = true;
    ++resumeDepth_;
    h.resume();
    --resumeDepth_;
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [&](const RoutineSlot& s) { return s.id == id; });
    if (it == routines_.end()) return false;
    it->running = false;
    auto& p = h.promise();
    p.suspendFrame = time_.frameCount;
    if (p.wait == Routine::promise_type::Wait::Seconds) p.resumeAt = time_.time + p.waitSeconds;
    return !h.done() && !h.promise().failed && !it->stopRequested;
}

void Scheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& s : routines_) {
        if (s.id != handle.id || !s.handle) continue;
        if (s.running) {
            s.stopRequested = true;  // it is on the stack; end it once it suspends
        } else {
            s.handle.destroy();
            s.handle = {};
            needsCompact_ = true;
        }
    }
    if (resumeDepth_ == 0) Compact();
}

void Scheduler::StopAll(const Component& owner) {
    for (auto& s : routines_) {
        if (!s.handle) continue;
        Component* o = s.owner.Get();
        if (o && o != &owner) continue;
        if (s.running) {
            s.stopRequested = true;
        } else {
            s.handle.destroy();
            s.handle = {};
            needsCompact_ = true;
        }
    }
    if (resumeDepth_ == 0) Compact();
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& s : routines_)
        if (s.id == handle.id) return s.handle && !s.stopRequested;
    return false;
}

size_t Scheduler::runningRoutineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [](const RoutineSlot& s) { return bool(s.handle); }));
}

void Scheduler::ResumeRoutines() {
    const size_t count = routines_.size();  // routines started during this pass wait a frame
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineSlot& s = routines_[i];
        if (!s.handle || s.running) continue;
        Component* owner = s.owner.Get();
        if (!owner || owner->destroyPending()) {
            s.handle.destroy();
            s.handle = {};
            needsCompact_ = true;
            continue;
        }
        const auto& p = s.handle.promise();
        if (p.suspendFrame >= time_.frameCount) continue;
        if (p.wait == Routine::promise_type::Wait::Seconds && p.resumeAt > time_.time + kTimeSlack)
            continue;
        Routine::Handle h = s.handle;
        const uint64_t id = s.id;
        if (!Resume(s)) {
            auto it = std::find_if(routines_.begin(), routines_.end(),
                                   [&](const RoutineSlot& r) { return r.id == id; });
            if (it != routines_.end() && it->handle == h) {
                h.destroy();
                it->handle = {};
                needsCompact_ = true;
            }
        }
    }
    Compact();
}

void Scheduler::Compact() {
    if (!needsCompact_ || resumeDepth_ > 0) return;
    needsCompact_ = false;
    std::erase_if(routines_, [](const RoutineSlot& s) { return !s.handle; });
}

// Routine promise -----------------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() {
    failed = true;
    Log::Error("A routine ended with an exception");
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = Wait::Seconds;
    waitSeconds = w.seconds > 0.f ? w.seconds : 0.f;  // the scheduler turns it into a due time
    return {};
}

}  // namespace waymark

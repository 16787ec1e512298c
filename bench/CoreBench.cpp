// Engine core costs against their limits: per-type batched component updates against the same
// arithmetic over a flat array, the demo's timer component at growing counts, event lists against
// std::function loops and direct calls, and heap allocations per steady-state frame.
//
// Each figure is a ratio to a reference measured in the same benchmark, the two taking turns,
// reported as counters: `ratio`, its `limit`, and `of_limit` = ratio / limit, which must stay at
// or below 1. (The Time column is that of one round of both sides.)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "AllocCounter.h"
#include "Sides.h"
#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"
#include "waymark/game/logic/CountDown.h"

namespace waymark::bench {
namespace {

constexpr float kDt = 1.f / 60.f;
constexpr float kTurnDegreesPerSecond = 30.f;

// Allocations per call of the measured side, counted over a separate stretch of calls.
template <class F>
double AllocationsPerCall(F&& fn, int calls) {
    const uint64_t before = AllocationCount();
    for (int i = 0; i < calls; ++i)
        fn();
    return static_cast<double>(AllocationCount() - before) / calls;
}

// --------------------------------------------------------------------------------------------
// Batched updates against a flat loop doing the same arithmetic

// The per-instance work of both sides: a small turn at the instance's own rate, scaled by frame
// time. Each instance works its turn out afresh, as a component does: with one rate for all the
// compiler would work the flat side's turn out once (or, with a constant frame time, while
// compiling), leaving that side without the sine and cosine that every component pays for.
inline Quat Turn(Quat q, float degreesPerSecond, float dt) {
    return glm::normalize(q * glm::angleAxis(degreesPerSecond * math::kDegToRad * dt, math::kUp));
}

class BenchSpinner final : public Component {
public:
    void Tick(float dt) {
        // SetLocalRotation normalises: the same arithmetic as Turn().
        Transform& t = transform();
        t.SetLocalRotation(t.localRotation() *
                           glm::angleAxis(degreesPerSecond * math::kDegToRad * dt, math::kUp));
    }
    float degreesPerSecond = kTurnDegreesPerSecond;
};

WAYMARK_COMPONENT(BenchSpinner, "BenchSpinner") {}

struct FlatSpinners {
    std::vector<Quat> rotations;
    std::vector<float> degreesPerSecond;
};

[[gnu::noinline]] void FlatTurns(FlatSpinners& s, float dt) {
    for (size_t i = 0; i < s.rotations.size(); ++i)
        s.rotations[i] = Turn(s.rotations[i], s.degreesPerSecond[i], dt);
    benchmark::ClobberMemory();
}

void BM_BatchedUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    FlatSpinners spinners{std::vector<Quat>(static_cast<size_t>(n), math::Identity()),
                          std::vector<float>(static_cast<size_t>(n), kTurnDegreesPerSecond)};
    World world;
    world.CreateScene("Bench");
    for (int i = 0; i < n; ++i)
        world.CreateObject("Spinner").AddComponent<BenchSpinner>();
    world.Step(kDt);  // starts every spinner
    auto frame = [&] { world.Step(kDt); };
    auto flat = [&] { FlatTurns(spinners, kDt); };
    state.counters["allocs_per_frame"] = AllocationsPerCall(frame, 10);
    Sides sides;
    for (auto _ : state)
        sides.Round(1, frame, 1, flat);
    const double batched = sides.measured(), plain = sides.reference();
    state.counters["ns_per_object"] = batched / n * 1e9;
    state.counters["flat_ns_per_object"] = plain / n * 1e9;
    sides.Report(state, batched / plain, n <= 10000 ? 2.0 : 3.0);
}
BENCHMARK(BM_BatchedUpdate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// --------------------------------------------------------------------------------------------
// Cheap per-object work at 100,000 objects: a batched Tick that only adds, and one that moves its
// transform, each against a flat loop over arrays doing the same arithmetic

class BenchAccumulator final : public Component {
public:
    void Tick(float dt) { value += rate * dt; }
    float value = 0.f;
    float rate = 1.f;
};

WAYMARK_COMPONENT(BenchAccumulator, "BenchAccumulator") {}

class BenchMover final : public Component {
public:
    void Tick(float dt) {
        Transform& t = transform();
        t.SetLocalPosition(t.localPosition() + velocity * dt);
    }
    Vec3 velocity{1.f, 0.f, 0.5f};
};

WAYMARK_COMPONENT(BenchMover, "BenchMover") {}

struct FlatValues {
    std::vector<float> values, rates;
};

[[gnu::noinline]] void FlatAdds(FlatValues& v, float dt) {
    for (size_t i = 0; i < v.values.size(); ++i)
        v.values[i] += v.rates[i] * dt;
    benchmark::ClobberMemory();
}

struct FlatMovers {
    std::vector<Vec3> positions, velocities;
};

[[gnu::noinline]] void FlatMoves(FlatMovers& m, float dt) {
    for (size_t i = 0; i < m.positions.size(); ++i)
        m.positions[i] += m.velocities[i] * dt;
    benchmark::ClobberMemory();
}

void BM_CheapTick(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    FlatValues flatValues{std::vector<float>(size_t(n), 0.f), std::vector<float>(size_t(n), 1.f)};
    World world;
    world.CreateScene("Bench");
    for (int i = 0; i < n; ++i)
        world.CreateObject("Adder").AddComponent<BenchAccumulator>();
    world.Step(kDt);
    auto frame = [&] { world.Step(kDt); };
    auto flat = [&] { FlatAdds(flatValues, kDt); };
    state.counters["allocs_per_frame"] = AllocationsPerCall(frame, 10);
    Sides sides;
    for (auto _ : state)
        sides.Round(4, frame, 4, flat);
    const double batched = sides.measured(), plain = sides.reference();
    state.counters["ns_per_object"] = batched / n * 1e9;
    state.counters["flat_ns_per_object"] = plain / n * 1e9;
    sides.Report(state, batched / plain, 3.0);
}
BENCHMARK(BM_CheapTick)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MovingTick(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    FlatMovers flatMovers{std::vector<Vec3>(size_t(n), Vec3(0.f)),
                          std::vector<Vec3>(size_t(n), Vec3(1.f, 0.f, 0.5f))};
    World world;
    world.CreateScene("Bench");
    for (int i = 0; i < n; ++i)
        world.CreateObject("Mover").AddComponent<BenchMover>();
    world.Step(kDt);
    auto frame = [&] { world.Step(kDt); };
    auto flat = [&] { FlatMoves(flatMovers, kDt); };
    state.counters["allocs_per_frame"] = AllocationsPerCall(frame, 10);
    Sides sides;
    for (auto _ : state)
        sides.Round(4, frame, 4, flat);
    const double batched = sides.measured(), plain = sides.reference();
    state.counters["ns_per_object"] = batched / n * 1e9;
    state.counters["flat_ns_per_object"] = plain / n * 1e9;
    sides.Report(state, batched / plain, 3.0);
}
BENCHMARK(BM_MovingTick)->Arg(100000)->Unit(benchmark::kMillisecond);

// --------------------------------------------------------------------------------------------
// The demo's timer, running, at growing counts against its cost per timer at 1,000

struct TimerWorld {
    explicit TimerWorld(int n) {
        world.CreateScene("Bench");
        for (int i = 0; i < n; ++i) {
            auto& t = world.CreateObject("Timer").AddComponent<game::CouldDown>();
            t.TimeDelay = 1e9f;  // never fires: every frame is a plain countdown step
            t._StartTimer();
        }
        world.Step(kDt);  // starts every timer
    }
    World world;
};

void BM_RunningTimer(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TimerWorld small(1000);
    TimerWorld timers(n);
    auto frame = [&] { timers.world.Step(kDt); };
    auto smallFrame = [&] { small.world.Step(kDt); };
    state.counters["allocs_per_frame"] = AllocationsPerCall(frame, 10);
    Sides sides;
    // The 1,000 timers run a stretch of frames, as a small scene does, rather than a frame now
    // and then between the large scene's.
    for (auto _ : state)
        sides.Round(1, frame, 400, smallFrame);
    const double perTimer = sides.measured() / n, perTimer1k = sides.reference() / 1000;
    state.counters["ns_per_timer"] = perTimer * 1e9;
    state.counters["ns_per_timer_1k"] = perTimer1k * 1e9;
    sides.Report(state, perTimer / perTimer1k, 2.0);
}
BENCHMARK(BM_RunningTimer)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond);

// --------------------------------------------------------------------------------------------
// Event lists against plain calls

constexpr int kCalls = 8;
int gListenerHits = 0;

class BenchCounter final : public Component {
public:
    [[gnu::noinline]] void Hit() { benchmark::DoNotOptimize(++hits); }
    int hits = 0;
};

WAYMARK_COMPONENT(BenchCounter, "BenchCounter") {
    type.Operation<&BenchCounter::Hit>("Hit");
}

struct CounterScene {
    CounterScene() {
        world.CreateScene("Bench");
        for (int i = 0; i < kCalls; ++i) {
            auto& c = world.CreateObject("Counter").AddComponent<BenchCounter>();
            counters.push_back(&c);
            list.AddEntry(c, *c.type().FindOperation("Hit", ArgKind::None));
        }
    }
    World world;
    std::vector<BenchCounter*> counters;
    EventList list;
};

[[gnu::noinline]] void DirectCalls(BenchCounter* const* c) {
    for (int i = 0; i < kCalls; ++i)
        c[i]->Hit();
}

constexpr int kRaisesPerRound = 1000;

void BM_EventListEntries(benchmark::State& state) {
    CounterScene s;
    auto raise = [&] { s.list.Raise(); };
    auto direct = [&] { DirectCalls(s.counters.data()); };
    state.counters["allocs_per_raise"] = AllocationsPerCall(raise, 1000);
    Sides sides;
    for (auto _ : state)
        sides.Round(kRaisesPerRound, raise, kRaisesPerRound, direct);
    const double entries = sides.measured(), calls = sides.reference();
    state.counters["ns_per_call"] = entries / kCalls * 1e9;
    state.counters["direct_ns_per_call"] = calls / kCalls * 1e9;
    sides.Report(state, entries / calls, 1.3);
}
BENCHMARK(BM_EventListEntries)->Unit(benchmark::kMicrosecond);

[[gnu::noinline]] void FunctionLoop(const std::vector<std::function<void()>>& fns) {
    for (const auto& f : fns)
        f();
}

void BM_EventListListeners(benchmark::State& state) {
    auto hit = [] { benchmark::DoNotOptimize(++gListenerHits); };
    std::vector<std::function<void()>> fns(kCalls, hit);
    EventList list;
    for (int i = 0; i < kCalls; ++i)
        list.AddListener(hit);
    auto raise = [&] { list.Raise(); };
    auto loop = [&] { FunctionLoop(fns); };
    state.counters["allocs_per_raise"] = AllocationsPerCall(raise, 1000);
    Sides sides;
    for (auto _ : state)
        sides.Round(kRaisesPerRound, raise, kRaisesPerRound, loop);
    const double listeners = sides.measured(), functions = sides.reference();
    state.counters["ns_per_call"] = listeners / kCalls * 1e9;
    state.counters["function_ns_per_call"] = functions / kCalls * 1e9;
    sides.Report(state, listeners / functions, 1.5);
}
BENCHMARK(BM_EventListListeners)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace waymark::bench

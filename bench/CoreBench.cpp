// Engine core costs against their limits: per-type batched component updates against the same
// arithmetic over a flat array, event-list raising against direct calls, and heap allocations
// per steady-state frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"

namespace waymark::bench {
namespace {

constexpr float kDt = 1.f / 60.f;
constexpr float kTurnDegreesPerSecond = 30.f;

// The per-instance work of both update benchmarks: a small turn scaled by frame time.
inline Quat Turn(Quat q, float dt) {
    return glm::normalize(q *
                          glm::angleAxis(kTurnDegreesPerSecond * math::kDegToRad * dt, math::kUp));
}

class BenchSpinner final : public Component {
public:
    void Update() override {
        // SetLocalRotation normalises: the same arithmetic as Turn().
        Transform& t = transform();
        t.SetLocalRotation(
            t.localRotation() *
            glm::angleAxis(kTurnDegreesPerSecond * math::kDegToRad * time().deltaTime, math::kUp));
    }
};

class BenchCounter final : public Component {
public:
    [[gnu::noinline]] void Hit() { benchmark::DoNotOptimize(++hits); }
    int hits = 0;
};

WAYMARK_COMPONENT(BenchSpinner, "BenchSpinner") {}
WAYMARK_COMPONENT(BenchCounter, "BenchCounter") {
    type.Operation<&BenchCounter::Hit>("Hit");
}

void BM_ComponentUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    world.CreateScene("Bench");
    for (int i = 0; i < n; ++i)
        world.CreateObject("Spinner").AddComponent<BenchSpinner>();
    world.Step(kDt);  // starts every spinner
    world.Step(kDt);
    const uint64_t before = AllocationCount();
    for (auto _ : state)
        world.Step(kDt);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / frames;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ComponentUpdate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FlatUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Quat> rotations(static_cast<size_t>(n), math::Identity());
    for (auto _ : state) {
        for (Quat& q : rotations)
            q = Turn(q, kDt);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FlatUpdate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

struct CounterScene {
    CounterScene() {
        world.CreateScene("Bench");
        for (int i = 0; i < 8; ++i) {
            auto& c = world.CreateObject("Counter").AddComponent<BenchCounter>();
            counters.push_back(&c);
            list.AddEntry(c, *c.type().FindOperation("Hit", ArgKind::None));
        }
    }
    World world;
    std::vector<BenchCounter*> counters;
    EventList list;
};

void BM_EventListRaise(benchmark::State& state) {
    CounterScene s;
    const uint64_t before = AllocationCount();
    for (auto _ : state)
        s.list.Raise();
    state.counters["allocs_per_raise"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_EventListRaise);

void BM_DirectCalls(benchmark::State& state) {
    CounterScene s;
    BenchCounter* const* c = s.counters.data();
    for (auto _ : state) {
        benchmark::DoNotOptimize(c);
        for (int i = 0; i < 8; ++i)
            c[i]->Hit();
    }
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_DirectCalls);

}  // namespace
}  // namespace waymark::bench

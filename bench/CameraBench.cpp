// The camera shake's cost per frame: a rig whose shake of three entries (one per axis) is in
// progress, against the same world at rest; and heap allocations per steady-state frame.

#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "waymark/core/World.h"
#include "waymark/game/camera/CameraShakeSystem.h"

namespace waymark::bench {
namespace {

constexpr float kDt = 1.f / 60.f;

void BM_CameraShake(benchmark::State& state) {
    const bool shaking = state.range(0) != 0;
    World world;
    world.CreateScene("Bench");
    SceneObject& rig = world.CreateObject("Rig");
    SceneObject& pivot = world.CreateObject("Pivot", nullptr, &rig.transform());
    auto& shaker = rig.AddComponent<game::CameraShakeSystem>();
    shaker.cameraShakeTransform = Ref<SceneObject>(&pivot);
    for (auto axis : {game::ShakeAxis::X, game::ShakeAxis::Y, game::ShakeAxis::Z}) {
        game::ShakeProperties p;
        p.shakeID = 1;
        p.axis = axis;
        p.speed = 0.001f;  // lasts 1000 s: a shake in progress for every iteration
        p.shakeIntensityCurve.keys = {{0.f, 0.f, 0.f, 0.f}, {0.5f, 4.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}};
        shaker.shakeList.push_back(p);
    }
    world.Step(kDt);
    if (shaking) shaker.Shake(1);
    world.Step(kDt);
    const uint64_t before = AllocationCount();
    for (auto _ : state)
        world.Step(kDt);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / frames;
}
BENCHMARK(BM_CameraShake)->ArgName("shaking")->Arg(0)->Arg(1);

}  // namespace
}  // namespace waymark::bench

// Visibility costs: 2,000 renderers on a grid and two cameras, one of them turning a degree per
// frame so that renderers keep entering and leaving its view, with the heap allocations of those
// frames counted. Working out visibility and delivering its notifications must allocate nothing.

#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "waymark/core/World.h"
#include "waymark/render/Camera.h"
#include "waymark/render/RenderSystem.h"
#include "waymark/render/Renderer.h"

namespace waymark::bench {
namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kFrames = 360;
constexpr int kSide = 45;  // 45 x 45 = 2,025 renderers

struct VisibilityScene {
    VisibilityScene() {
        world.CreateScene("Bench");
        for (int x = 0; x < kSide; ++x)
            for (int z = 0; z < kSide; ++z) {
                SceneObject& o = world.CreateObject("Box");
                o.transform().SetPosition(
                    Vec3(float(x - kSide / 2) * 3.f, 0.f, float(z - kSide / 2) * 3.f));
                o.AddComponent<Renderer>().mesh = (x + z) % 2 ? MeshKind::Box : MeshKind::Sphere;
            }
        SceneObject& eye = world.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.AddComponent<Camera>().farClipPlane = 60.f;
        turning = &eye.transform();
        world.CreateObject("Overhead")
            .AddComponent<Camera>()
            .transform()
            .SetPosition(Vec3(0.f, 80.f, 0.f));
    }
    void Frame() {
        turning->Rotate(Vec3(0.f, 1.f, 0.f));
        world.Step(kDt);
    }
    World world;
    Transform* turning = nullptr;
};

void BM_VisibilityTurningCamera(benchmark::State& state) {
    VisibilityScene scene;
    for (int i = 0; i < kFrames; ++i)
        scene.Frame();  // warm up: one full turn
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = AllocationCount();
        for (int i = 0; i < kFrames; ++i)
            scene.Frame();
        allocations += AllocationCount() - before;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["allocs_per_turn"] = static_cast<double>(allocations) / runs;
    state.counters["frames"] = benchmark::Counter(runs * kFrames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VisibilityTurningCamera)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace waymark::bench

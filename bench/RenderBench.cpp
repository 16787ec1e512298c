// Visibility costs: 2,000 renderers on a grid and two cameras, one of them turning a degree per
// frame so that renderers keep entering and leaving its view, with the heap allocations of those
// frames counted. Working out visibility and delivering its notifications must allocate nothing.

#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "waymark/core/World.h"
#include "waymark/render/Camera.h"
#include "waymark/render/Light.h"
#include "waymark/render/Material.h"
#include "waymark/render/RenderQueue.h"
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

// The CPU side of drawing one frame: 2,025 renderers (a tenth of them translucent), 16 lights
// (a sun, 11 point lamps and 4 shadowed spots), the camera turning a degree per frame; culling,
// sorting, picking each renderer's lights, fitting the sun's cascades and the spot views and
// culling their casters. No GPU work: the GPU here is a software one.
void BM_RenderQueueFrame(benchmark::State& state) {
    VisibilityScene scene;
    Material solid, glass;
    glass.color.a = 0.5f;
    int n = 0;
    for (Renderer* r : scene.world.EnsureSystem<RenderSystem>().renderers())
        r->SetMaterial(n++ % 10 == 0 ? &glass : &solid);
    scene.world.CreateObject("Sun").AddComponent<Light>().transform().SetLocalEulerAngles(
        Vec3(50.f, 30.f, 0.f));
    for (int i = 0; i < 15; ++i) {
        SceneObject& o = scene.world.CreateObject("Lamp");
        o.transform().SetPosition(Vec3(float(i % 5 - 2) * 12.f, 3.f, float(i / 5 - 1) * 12.f));
        o.transform().SetLocalEulerAngles(Vec3(90.f, 0.f, 0.f));
        Light& l = o.AddComponent<Light>();
        l.kind = i % 4 == 0 ? LightKind::Spot : LightKind::Point;
        l.range = 9.f;
        l.spotAngle = 60.f;
    }
    const Camera& camera = *scene.world.EnsureSystem<RenderSystem>().mainCamera();
    RenderQueue queue;
    for (int i = 0; i < kFrames; ++i) {
        scene.Frame();
        queue.Build(*scene.world.GetSystem<RenderSystem>(), camera);
    }
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        scene.turning->Rotate(Vec3(0.f, 1.f, 0.f));
        const uint64_t before = AllocationCount();
        queue.Build(*scene.world.GetSystem<RenderSystem>(), camera);
        allocations += AllocationCount() - before;
        ++frames;
        benchmark::DoNotOptimize(queue.opaque.data());
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / double(frames);
    state.counters["drawn"] = double(queue.opaque.size() + queue.translucent.size());
    state.counters["lights"] = double(queue.lights.size());
    state.counters["cascades"] = double(queue.cascades.size());
}
BENCHMARK(BM_RenderQueueFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace waymark::bench

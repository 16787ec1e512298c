// The interface layer's cost per frame: a menu of 50 text labels and 10 buttons (each with a
// face and a caption), one button's caption changing every frame and a slider being dragged,
// laid out and built into the draw list the GL backend renders. Once laid out, a frame
// allocates nothing.

#include <benchmark/benchmark.h>

#include <imgui.h>

#include <string>

#include "AllocCounter.h"
#include "waymark/core/SceneObject.h"
#include "waymark/core/World.h"
#include "waymark/input/InputSystem.h"
#include "waymark/ui/Button.h"
#include "waymark/ui/InterfaceSystem.h"
#include "waymark/ui/ScreenImage.h"
#include "waymark/ui/ScreenRect.h"
#include "waymark/ui/TextLabel.h"

namespace waymark::bench {
namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kFrames = 1000;

struct InterfaceScene {
    InterfaceScene() {
        world.CreateScene("Bench");
        input = &world.EnsureSystem<InputSystem>();
        SceneObject& root = world.CreateObject("Canvas");
        auto& r = root.AddComponent<ScreenRect>();
        r.anchorMax = Vec2(1.f);
        r.size = Vec2(0.f);
        r.pivot = Vec2(0.f);
        for (int i = 0; i < 50; ++i) {
            SceneObject& o = world.CreateObject("Label", nullptr, &root.transform());
            o.transform().SetLocalPosition(
                Vec3(20.f + (i % 5) * 250.f, 700.f - (i / 5) * 40.f, 0.f));
            auto& rect = o.AddComponent<ScreenRect>();
            rect.size = Vec2(240.f, 36.f);
            rect.pivot = Vec2(0.f, 1.f);
            auto& t = o.AddComponent<TextLabel>();
            t.text = "Label " + std::to_string(i) + ": the road north is flooded";
            t.fontSize = 18.f;
        }
        for (int i = 0; i < 10; ++i) {
            SceneObject& b = world.CreateObject("Button", nullptr, &root.transform());
            b.transform().SetLocalPosition(
                Vec3(140.f + (i % 5) * 250.f, 200.f - (i / 5) * 70.f, 0.f));
            b.AddComponent<ScreenRect>().size = Vec2(220.f, 56.f);
            b.AddComponent<ScreenImage>().color = Color{0.3f, 0.45f, 0.75f, 1.f};
            b.AddComponent<Button>();
            SceneObject& c = world.CreateObject("Caption", nullptr, &b.transform());
            auto& cr = c.AddComponent<ScreenRect>();
            cr.anchorMax = Vec2(1.f);
            cr.size = Vec2(0.f);
            auto& t = c.AddComponent<TextLabel>();
            t.text = "Answer " + std::to_string(i);
            t.alignment = TextAlignment::MiddleCenter;
            caption = &t;
        }
        caption->text.reserve(64);
    }
    void Frame(int i) {
        // A press and release on the buttons every few frames, and a caption that changes.
        input->MoveMouseTo(Vec2(140.f + (i % 5) * 250.f, 200.f));
        input->SetMouseButton(MouseButton::Left, (i & 1) == 0);
        caption->text.assign((i & 1) ? "Continue" : "Wait");
        world.Step(kDt);
        ImDrawData& d = world.GetSystem<InterfaceSystem>()->Paint(1280, 720);
        benchmark::DoNotOptimize(d.TotalVtxCount);
    }
    World world;
    InputSystem* input = nullptr;
    TextLabel* caption = nullptr;
};

void BM_InterfaceFrame50Labels10Buttons(benchmark::State& state) {
    InterfaceScene scene;
    for (int i = 0; i < 16; ++i)  // warm up: laid out, buffers at their working size
        scene.Frame(i);
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = AllocationCount();
        for (int i = 0; i < kFrames; ++i)
            scene.Frame(i);
        allocations += AllocationCount() - before;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["allocs_per_1k_frames"] = static_cast<double>(allocations) / runs;
    state.counters["frames"] = benchmark::Counter(runs * kFrames, benchmark::Counter::kIsRate);
    state.counters["vertices"] =
        scene.world.GetSystem<InterfaceSystem>()->Paint(1280, 720).TotalVtxCount;
}
BENCHMARK(BM_InterfaceFrame50Labels10Buttons)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace waymark::bench

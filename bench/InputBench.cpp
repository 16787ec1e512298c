// Input costs: 10,000 frames in which the devices change every frame (keys, mouse, stick,
// fingers, an on-screen stick) and every one of the input manager's 15 queries is polled, with
// the heap allocations of those frames counted. The queries and the sampling must allocate
// nothing.

#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "waymark/core/World.h"
#include "waymark/game/input/InputKeyCode.h"
#include "waymark/game/input/InputManager.h"
#include "waymark/input/InputSystem.h"
#include "waymark/ui/OnScreenStick.h"
#include "waymark/ui/ScreenRect.h"

namespace waymark::bench {
namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kFrames = 10000;

struct InputScene {
    InputScene() {
        world.CreateScene("Bench");
        input = &world.EnsureSystem<InputSystem>();
        manager = &world.CreateObject("Input").AddComponent<game::InputManager>();
        SceneObject& knob = world.CreateObject("Knob");
        knob.transform().SetPosition({100, 100, 0});
        knob.AddComponent<ScreenRect>();
        knob.AddComponent<OnScreenStick>();
        SceneObject& use = world.CreateObject("Use");
        use.SetActive(false);
        use.AddComponent<game::InputKeyCode>().inputAction.action = "Player/E_Intract";
        use.SetActive(true);
    }

    // Device changes of frame i: a little of everything, pressing and releasing in turn.
    void Drive(int i) {
        const bool on = (i & 1) != 0;
        input->SetKey(Key::W, on);
        input->SetKey(Key::LeftShift, (i & 2) != 0);
        input->SetKey(Key::E, on);
        input->SetMouseButton(MouseButton::Left, on);
        input->MoveMouseBy(Vec2(1.f, -1.f));
        input->SetGamepadStick(GamepadStick::Right, Vec2(on ? 0.5f : 0.f, 0.f));
        if (i % 4 == 0)
            input->TouchDown(1, {100, 100});
        else if (i % 4 == 3)
            input->TouchUp(1, {100, 130});
        else
            input->TouchMove(1, {100.f + float(i % 4), 110.f});
    }

    int Poll() const {
        const game::InputManager& m = *manager;
        const Vec2 sum =
            m.GetPlayerMovement() + m.GetMouseDelta() + m.GetTouchDelta0() + m.GetTouchDelta1();
        return static_cast<int>(sum.x + sum.y) + m.GetJumpButton() + m.GetCrouchButton() +
               m.GetRunButtonHold() + m.GetRunButtonTrigger() + m.GetLMBIntractButton() +
               m.GetRMBIntractButton() + m.GetMMBIntractButton() + m.Get_F_IntractButton() +
               m.Get_E_IntractButton() + m.Get_Esc_IntractButton() + m.Get_Any_IntractButton();
    }

    World world;
    InputSystem* input = nullptr;
    game::InputManager* manager = nullptr;
};

// Whole frames: device changes, the sample at the start of the frame, the actions, pointer
// delivery to the on-screen stick, the key action's notifications, and the 15 queries.
void BM_InputFramesPolled(benchmark::State& state) {
    InputScene scene;
    for (int i = 0; i < 8; ++i) {  // warm up: every list at its working size
        scene.Drive(i);
        scene.world.Step(kDt);
        benchmark::DoNotOptimize(scene.Poll());
    }
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = AllocationCount();
        for (int i = 0; i < kFrames; ++i) {
            scene.Drive(i);
            scene.world.Step(kDt);
            benchmark::DoNotOptimize(scene.Poll());
        }
        allocations += AllocationCount() - before;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["allocs_per_10k_frames"] = static_cast<double>(allocations) / runs;
    state.counters["frames"] = benchmark::Counter(runs * kFrames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InputFramesPolled)->Unit(benchmark::kMillisecond);

// The 15 queries alone, against a frame with every control in use.
void BM_InputManagerQueries(benchmark::State& state) {
    InputScene scene;
    scene.Drive(1);
    scene.world.Step(kDt);
    const uint64_t before = AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.Poll());
    state.counters["allocs"] = static_cast<double>(AllocationCount() - before);
    state.SetItemsProcessed(state.iterations() * 15);
}
BENCHMARK(BM_InputManagerQueries);

}  // namespace
}  // namespace waymark::bench

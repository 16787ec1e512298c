// Interaction's cost per frame: 100 usable objects with a look ray and a pointer ray both moving
// the focus across them every frame, and 1,000 RotateObjects turning.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "AllocCounter.h"
#include "waymark/core/World.h"
#include "waymark/game/actions/RotateObject.h"
#include "waymark/game/interaction/IntractManager.h"
#include "waymark/game/interaction/IntractableObject.h"
#include "waymark/game/interaction/RaycastLookIntracter.h"
#include "waymark/game/interaction/RaycastMouseIntracter.h"
#include "waymark/input/InputSystem.h"
#include "waymark/physics/BoxCollider.h"
#include "waymark/render/Camera.h"
#include "waymark/render/RenderSystem.h"

namespace waymark::bench {
namespace {

constexpr float kDt = 1.f / 60.f;

// Each frame poses the eye, moves the pointer and then steps the world, so the time covers both
// rays and whatever a change of focus sets off.
void BM_Interactables100(benchmark::State& state) {
    auto world = std::make_unique<World>();
    world->CreateScene("Bench");
    world->EnsureSystem<RenderSystem>().SetScreenSize(640, 360);
    InputSystem& input = world->EnsureSystem<InputSystem>();
    input.SetScreenSize(Vec2(640, 360));
    world->CreateObject("Manager").AddComponent<game::IntractManager>();
    // A wall of 10 x 10 usable boxes 6 ahead; the look ray sweeps along its rows, the pointer
    // along its columns, so focus moves every few frames.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            SceneObject& o = world->CreateObject("Usable");
            // Centres run from -4.5 to 4.5 on both axes; boxes 0.9 wide and 1 apart leave gaps of
            // 0.1.
            o.transform().SetPosition(Vec3(x - 4.5f, y - 4.5f, 6.f));
            o.AddComponent<BoxCollider>().size = Vec3(0.9f);
            o.AddComponent<game::IntractableObject>().isIntractable = true;
        }
    }
    SceneObject& eye = world->CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>();
    auto& look = eye.AddComponent<game::RaycastLookIntracter>();
    look.RayRadius = 10.f;
    look.Mask = LayerMask::All();
    look.shootPoint = &eye;
    eye.AddComponent<game::RaycastMouseIntracter>().mask = LayerMask::All();
    world->Step(kDt);
    // Captured by reference and shared by the warm-up and the timed loop, so timing carries on
    // along the path from frame 120 and does not jump back to its start.
    int frame = 0;
    auto step = [&] {
        const float t = static_cast<float>(frame++);
        // t counts frames, not seconds: a rate of 0.05 repeats after about 126 frames and 0.031
        // after about 203, so the two swings drift apart and the sweep varies.
        eye.transform().SetRotation(
            math::Euler(20.f * std::sin(t * 0.05f), 30.f * std::sin(t * 0.031f), 0.f));
        // Stays on the 640 x 360 screen set above: x runs from 120 to 520, y from 30 to 330.
        input.MoveMouseTo(
            Vec2(320.f + 200.f * std::sin(t * 0.07f), 180.f + 150.f * std::sin(t * 0.043f)));
        world->Step(kDt);
    };
    for (int i = 0; i < 120; ++i)
        step();
    // Read after the 120 warm-up frames, so setup and first-use allocations are left out.
    const uint64_t before = AllocationCount();
    for (auto _ : state)
        step();
    // An average over all timed frames: one stray allocation in 1,000 frames shows as 0.001.
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    // Torn down after the counter is read, so allocations made in destruction stay out of it.
    world.reset();
}
BENCHMARK(BM_Interactables100)->Unit(benchmark::kMicrosecond);

void BM_RotateObjects1000(benchmark::State& state) {
    auto world = std::make_unique<World>();
    world->CreateScene("Bench");
    for (int i = 0; i < 1000; ++i) {
        auto& r = world->CreateObject("Spinner").AddComponent<game::RotateObject>();
        // i % 7 tilts the axis by 0 to 0.6 along x, giving seven different axes.
        r.rotationAxis = Vec3(0.1f * (i % 7), 1.f, 0.f);
    }
    for (int i = 0; i < 10; ++i)
        world->Step(kDt);
    const uint64_t before = AllocationCount();
    for (auto _ : state)
        world->Step(kDt);
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    world.reset();
}
BENCHMARK(BM_RotateObjects1000)->Unit(benchmark::kMicrosecond);

// The frame of an empty world, to read the two above against.
void BM_EmptyFrame(benchmark::State& state) {
    // Nothing is added to this world, so the interaction benchmark's excess over it also includes
    // its camera and its render and input systems.
    auto world = std::make_unique<World>();
    world->CreateScene("Bench");
    for (int i = 0; i < 10; ++i)
        world->Step(kDt);
    for (auto _ : state)
        world->Step(kDt);
    world.reset();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace waymark::bench

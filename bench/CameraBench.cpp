// The camera shake's cost per frame: a rig whose shake of three entries (one per axis) is in
// progress, against the same world at rest; the head bob's, with the demo's three state assets,
// walking against a state no asset has; and heap allocations per steady-state frame.

#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "waymark/core/World.h"
#include "waymark/game/camera/CameraHeadBob.h"
#include "waymark/game/camera/CameraShakeSystem.h"
#include "waymark/game/player/PlayerControlerManager.h"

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
        p.shakeIntensityCurve.keys = {
            {0.f, 0.f, 0.f, 0.f}, {0.5f, 4.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}};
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

game::BobbingPropertiesInfo BobInfo(game::BobState state, float amount) {
    KeyCurve sine;
    sine.keys = {{0.f, 0.f, 6.283f, 6.283f},
                 {0.25f, 1.f, 0.f, 0.f},
                 {0.5f, 0.f, -6.283f, -6.283f},
                 {0.75f, -1.f, 0.f, 0.f},
                 {1.f, 0.f, 6.283f, 6.283f}};
    sine.preWrapMode = sine.postWrapMode = WrapMode::Loop;
    game::BobbingPropertiesInfo info;
    info.SelectedState = state;
    game::CurveProp y;
    y.curve = sine;
    y.SelectedTransform = game::CurveTarget::Position;
    y.SelectedAxis = game::CurveAxis::Y;
    y.bobbingSpeed = 2.f;
    y.bobbingAmount = amount;
    game::CurveProp roll = y;
    roll.SelectedTransform = game::CurveTarget::Rotation;
    roll.SelectedAxis = game::CurveAxis::Z;
    roll.bobbingSpeed = 1.f;
    info.CurveProps = {y, roll};
    return info;
}

void BM_HeadBob(benchmark::State& state) {
    const bool walking = state.range(0) != 0;
    World world;
    world.CreateScene("Bench");
    SceneObject& player = world.CreateObject("Player");
    auto& manager = player.AddComponent<game::PlayerControlerManager>();
    SceneObject& root = world.CreateObject("CameraRoot");
    SceneObject& node = world.CreateObject("HeadBob", nullptr, &root.transform());
    game::BobbingPropertiesInfo infos[] = {BobInfo(game::BobState::Idle, 0.f),
                                           BobInfo(game::BobState::isWalking, 0.04f),
                                           BobInfo(game::BobState::isRunning, 0.07f)};
    auto& bob = root.AddComponent<game::CameraHeadBob>();
    bob.cameraHeadBobPos = Ref<SceneObject>(&node);
    for (auto& info : infos)
        bob.bobbingPropertiesInfos.push_back(&info);
    world.Step(kDt);
    // The player's own frame (input, ground tests, movement) is not what is measured: it is put
    // to sleep and its state set by hand.
    player.SetActive(false);
    manager.PlayerState = walking ? "isWalking" : "isCrouching";
    world.Step(kDt);
    const uint64_t before = AllocationCount();
    for (auto _ : state)
        world.Step(kDt);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / frames;
}
BENCHMARK(BM_HeadBob)->ArgName("walking")->Arg(0)->Arg(1);

}  // namespace
}  // namespace waymark::bench

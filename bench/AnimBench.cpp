// Animation: 100 skinned humanoids of 20 joints, each playing a clip (sampling, posing the nodes
// and building the joint matrices) or running the character's state machine with a blend.

#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "waymark/anim/AnimParams.h"
#include "waymark/anim/AnimationSystem.h"
#include "waymark/anim/ClipPlayer.h"
#include "waymark/anim/Model.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/core/World.h"
#include "waymark/level/AssetStore.h"

namespace waymark::bench {
namespace {

struct Crowd {
    AssetStore store{WAYMARK_SOURCE_DIR "/demo"};
    World world;
    AnimationSystem* system = nullptr;
    std::vector<AnimParams*> machines;

    Crowd(int count, bool stateMachine) {
        LevelReport report;
        auto* model = dynamic_cast<ModelAsset*>(
            store.Load("model", "assets/models/Humanoid.glb", report, "", ""));
        auto* states = dynamic_cast<AnimStateMachine*>(store.Load(
            "animation states", "assets/anim/Character.animparams.json", report, "", ""));
        if (!model || !states) {
            for (const auto& line : report.Lines())
                Log::Error(line);
            return;
        }
        world.CreateScene("Bench");
        world.BeginLoad();
        for (int i = 0; i < count; ++i) {
            SceneObject& o = world.CreateObject("Npc");
            o.transform().SetPosition(
                Vec3(static_cast<float>(i % 10), 0.f, static_cast<float>(i / 10)));
            o.AddComponent<Model>().model = model;
            if (stateMachine) {
                auto& a = o.AddComponent<AnimParams>();
                a.controller = states;
                machines.push_back(&a);
            } else {
                o.AddComponent<ClipPlayer>().playOnStart = i % 2 ? "talk" : "idle";
            }
        }
        world.EndLoad();
        world.Step(1.f / 60.f);  // start, first pose
        system = world.GetSystem<AnimationSystem>();
    }
};

void BM_AnimateSkinnedCrowd(benchmark::State& state) {
    const bool stateMachine = state.range(1) != 0;
    Crowd crowd(static_cast<int>(state.range(0)), stateMachine);
    if (!crowd.system) {
        state.SkipWithError("the demo humanoid did not load");
        return;
    }
    int frame = 0;
    const uint64_t before = AllocationCount();
    for (auto _ : state) {
        // Keeps the machines moving between states, so blends are part of the cost.
        if (stateMachine && ++frame % 30 == 0)
            for (AnimParams* a : crowd.machines)
                a->SetBool("Talk", (frame / 30) % 2 == 1);
        crowd.system->Advance(1.f / 60.f);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["characters"] = static_cast<double>(state.range(0));
    state.counters["joints"] = 20;
}
BENCHMARK(BM_AnimateSkinnedCrowd)
    ->ArgsProduct({{100}, {0, 1}})
    ->ArgNames({"characters", "state_machine"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace waymark::bench

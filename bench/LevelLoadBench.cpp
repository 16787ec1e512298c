// Load time of a generated scene of 10,000 objects (100 roots of 99 children, referred to by id
// and by path), each with three components whose fields and event lists are set: reading the
// JSON, checking it, and building it into a world, reported in objects per second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "waymark/core/World.h"
#include "waymark/level/LevelAssets.h"
#include "waymark/level/SceneLoader.h"

namespace {

using namespace waymark;

constexpr int kRoots = 100;
constexpr int kPerRoot = 100;  // the root and its 99 children
constexpr int kObjects = kRoots * kPerRoot;

std::string GeneratedScene() {
    Json objects = Json::array();
    for (int r = 0; r < kRoots; ++r)
        for (int c = 0; c < kPerRoot; ++c) {
            const std::string name =
                c == 0 ? "Root" + std::to_string(r) : "Item" + std::to_string(c);
            Json o = {{"name", name},
                      {"id", r * kPerRoot + c},
                      {"position", {c * 0.5, 0, r * 2.0}},
                      {"rotation", {0, c * 3.6, 0}}};
            if (c > 0) o["parent"] = {{"id", r * kPerRoot}};
            const std::string self = "Root" + std::to_string(r) + (c ? "/" + name : "");
            o["components"] = Json::array(
                {{{"type", "Debuging"},
                  {"DebugText", "object " + std::to_string(r * kPerRoot + c)}},
                 {{"type", "CouldDown"},
                  {"TimeDelay", 1.5 + c},
                  {"customEvent",
                   Json::array(
                       {{{"target", self}, {"component", "Debuging"}, {"operation", "_Toggle"}}})}},
                 {{"type", "FlipFlop"},
                  {"Flip", c % 2 == 0},
                  {"CaseTrueEvent", Json::array({{{"target", {{"id", r * kPerRoot}}},
                                                  {"component", "CouldDown"},
                                                  {"operation", "_StartTimer"}}})},
                  {"CaseFalseEvent", Json::array({{{"target", self},
                                                   {"component", "CouldDown"},
                                                   {"operation", "_ResetTimer"}}})}}});
            objects.push_back(std::move(o));
        }
    return Json{{"objects", objects}}.dump();
}

void BM_LevelLoad10k(benchmark::State& state) {
    const std::string text = GeneratedScene();
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        AssetStore& assets = world->AddSystem<LevelAssets>().store();
        state.ResumeTiming();

        LevelReport report;
        auto doc = ParseLevelJson(text, "generated", report);
        SceneLoader loader(assets, world->settings());
        auto plan = loader.Plan(std::move(*doc), "generated", report);
        if (!plan) {
            state.SkipWithError(report.Lines().front().c_str());
            return;
        }
        Scene& scene = world->CreateScene("Generated");
        loader.Build(*plan, *world, scene);
        benchmark::DoNotOptimize(world->objects().size());

        state.PauseTiming();
        if (world->objects().size() != kObjects) state.SkipWithError("wrong object count");
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects/s"] =
        benchmark::Counter(kObjects, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LevelLoad10k)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// Where the time goes: reading the JSON, checking it, building the objects.
void BM_LevelLoad10kParts(benchmark::State& state) {
    const std::string text = GeneratedScene();
    double parse = 0, plan = 0, build = 0;
    for (auto _ : state) {
        auto world = std::make_unique<World>();
        AssetStore& assets = world->AddSystem<LevelAssets>().store();
        LevelReport report;
        auto t0 = std::chrono::steady_clock::now();
        auto doc = ParseLevelJson(text, "generated", report);
        auto t1 = std::chrono::steady_clock::now();
        SceneLoader loader(assets, world->settings());
        auto p = loader.Plan(std::move(*doc), "generated", report);
        auto t2 = std::chrono::steady_clock::now();
        Scene& scene = world->CreateScene("Generated");
        loader.Build(*p, *world, scene);
        auto t3 = std::chrono::steady_clock::now();
        parse += std::chrono::duration<double>(t1 - t0).count();
        plan += std::chrono::duration<double>(t2 - t1).count();
        build += std::chrono::duration<double>(t3 - t2).count();
    }
    state.counters["parse_ms"] = parse * 1000 / static_cast<double>(state.iterations());
    state.counters["check_ms"] = plan * 1000 / static_cast<double>(state.iterations());
    state.counters["build_ms"] = build * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelLoad10kParts)->Unit(benchmark::kMillisecond);
}  // namespace

// Level loading from the file to a running scene: the scene manager reads, checks and builds a
// generated scene file, and the world runs its first frame (awake, start, one update). The
// scenes are those of make_stress_scenes.py: "three" objects carry a transform (position,
// rotation, scale), a Renderer and a CouldDown whose customEvent has one entry; "timers"
// objects a running CouldDown, started by one OnStart per 1000 of them.
//
// Limits: at least 100,000 objects a second, and at most 1 KB of memory an object once loaded,
// the plan the scene manager keeps included. Each figure comes with its ratio to the limit
// (at most 1 meets it). Memory is the heap the load leaves in use, counted block by block by the
// program's operator new and delete (AllocCounter.h), with the slots taken in the pools objects
// and components live in; the peaks on the way are given as that
// count's high-water mark and as the rise of the resident set's.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "AllocCounter.h"
#include "waymark/core/Log.h"
#include "waymark/core/ObjectPool.h"
#include "waymark/core/World.h"
#include "waymark/level/LevelAssets.h"
#include "waymark/level/SceneLoader.h"
#include "waymark/scenes/SceneManager.h"

namespace {

using namespace waymark;

constexpr double kObjectsPerSecondLimit = 100000;
constexpr double kBytesPerObjectLimit = 1024;
constexpr int kGroup = 100;  // a root and its 99 children

std::string PathOf(int i) {
    const int g = i / kGroup, k = i % kGroup;
    return k == 0 ? Concat("Group", g) : Concat("Group", g, "/Item", k);
}

void Placed(std::string& out, int i) {
    const int g = i / kGroup, k = i % kGroup;
    out += k == 0 ? Concat("{\"name\": \"Group", g, "\"") : Concat("{\"name\": \"Item", k, "\"");
    out += Concat(", \"position\": [", k * 0.5, ", 0, ", g * 2.0, "], \"rotation\": [0, ",
                  (k * 36 % 3600) / 10.0, ", 0], \"scale\": [1, 1, 1]");
    if (k) out += Concat(", \"parent\": \"Group", g, "\"");
}

std::string ThreeScene(int n) {
    std::string out = "{\"objects\": [\n";
    for (int i = 0; i < n; ++i) {
        Placed(out, i);
        out += Concat(
            ", \"components\": [{\"type\": \"Renderer\", \"mesh\": \"Box\", "
            "\"castShadows\": ",
            i % 2 == 0 ? "true" : "false",
            "}, {\"type\": \"CouldDown\", \"TimeDelay\": ", 1.5 + i % kGroup,
            ", \"customEvent\": [{\"target\": \"", PathOf(i - i % kGroup),
            "\", \"component\": \"CouldDown\", \"operation\": \"_ResetTimer\"}]}]}",
            i + 1 < n ? ",\n" : "\n");
    }
    return out + "]}\n";
}

std::string TimerScene(int n) {
    std::string out = "{\"objects\": [\n";
    for (int i = 0; i < n; ++i) {
        Placed(out, i);
        out += Concat(", \"components\": [{\"type\": \"CouldDown\", \"TimeDelay\": ",
                      1 + (i * 7919 % 400) / 100.0, ", \"customEvent\": [{\"target\": \"",
                      PathOf((i + 1) % n),
                      "\", \"component\": \"CouldDown\", \"operation\": \"_StartTimer\"}]}]},\n");
    }
    for (int s = 0; s < n; s += 1000) {
        out += Concat("{\"name\": \"Starter", s / 1000,
                      "\", \"components\": [{\"type\": \"OnStart\", \"customEvent\": [");
        for (int i = s; i < std::min(s + 1000, n); ++i)
            out += Concat(i > s ? ", " : "", "{\"target\": \"", PathOf(i),
                          "\", \"component\": \"CouldDown\", \"operation\": \"_StartTimer\"}");
        out += Concat("]}]}", s + 1000 < n ? ",\n" : "\n");
    }
    return out + "]}\n";
}

// A project of one generated scene, written once per program run.
const std::filesystem::path& Project(const std::string& kind, int n) {
    static std::map<std::string, std::filesystem::path> made;
    const std::string name = Concat(kind, "-", n);
    auto& path = made[name];
    if (!path.empty()) return path;
    const auto dir =
        std::filesystem::temp_directory_path() / Concat("waymark-bench-", getpid()) / name;
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / (name + ".scene.json"))
        << (kind == "three" ? ThreeScene(n) : TimerScene(n));
    std::ofstream(dir / "game.json")
        << Concat("{\"title\": \"", name, "\", \"version\": \"1\", \"scenes\": [\"scenes/", name,
                  ".scene.json\"]}");
    path = dir / "game.json";
    return path;
}

std::unique_ptr<World> Ready(const std::filesystem::path& projectFile) {
    auto world = std::make_unique<World>();
    ProjectFile project;
    LevelReport report;
    if (!LoadProjectFile(projectFile, project, report)) return nullptr;
    SceneManager::Of(*world).SetProject(std::move(project));
    return world;
}

// Loads build index 0 and runs the first frame; false with the problems in `error`.
bool LoadAndRun(World& world, std::string& error) {
    LevelReport report;
    if (!SceneManager::Of(world).LoadNow(0, LoadSceneMode::Single, report)) {
        error = report.ok() ? "the scene did not load" : report.Lines().front();
        return false;
    }
    world.Step(1.f / 60.f);
    return true;
}

void BM_LoadScene(benchmark::State& state, const std::string& kind) {
    const int n = static_cast<int>(state.range(0));
    const auto& projectFile = Project(kind, n);
    size_t objects = 0;
    double seconds = 0;
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = Ready(projectFile);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!world || !LoadAndRun(*world, error)) {
            state.SkipWithError(error.empty() ? "no project" : error.c_str());
            return;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        objects = world->objects().size();
        world.reset();
        state.ResumeTiming();
    }
    const double perSecond = n * static_cast<double>(state.iterations()) / seconds;
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["objects/s"] = perSecond;
    // The time an object takes over the time the limit allows it.
    state.counters["ratio to limit"] = kObjectsPerSecondLimit / perSecond;
}

// A line of /proc/self/status in bytes ("VmRSS", "VmHWM"), or -1.
int64_t StatusBytes(const char* key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(key) && line.size() > std::strlen(key) &&
            line[std::strlen(key)] == ':')
            return std::stoll(line.substr(std::strlen(key) + 1)) * 1024;
    return -1;
}

// Memory of one load: the heap the loaded scene and its kept plan hold, and the peak on the way,
// both as heap counted and as resident memory (the high-water mark of the process's resident
// set, reset just before the load; freed heap is handed back first so that reusing it counts).
void BM_LoadMemory(benchmark::State& state, const std::string& kind) {
    const int n = static_cast<int>(state.range(0));
    const auto& projectFile = Project(kind, n);
    int64_t held = 0, peak = 0, residentPeak = -1, planBytes = 0;
    std::string error;
    for (auto _ : state) {
        auto world = Ready(projectFile);
        malloc_trim(0);
        const bool reset = static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5");
        const int64_t before = StatusBytes("VmRSS");
        const auto poolUse = static_cast<int64_t>(detail::PoolBytesInUse());
        const auto poolBlocks = static_cast<int64_t>(detail::PoolBlockBytes());
        bench::StartByteCount();
        const bool ok = world && LoadAndRun(*world, error);
        const bench::ByteCount count = bench::StopByteCount();
        // Objects and components live in pools whose freed slots are reused: count the slots
        // the load takes, not the blocks the pools happened to add.
        const int64_t pooled = static_cast<int64_t>(detail::PoolBytesInUse()) - poolUse -
                               (static_cast<int64_t>(detail::PoolBlockBytes()) - poolBlocks);
        const int64_t high = StatusBytes("VmHWM");
        if (!ok) {
            state.SkipWithError(error.empty() ? "no project" : error.c_str());
            return;
        }
        held = count.net + pooled;
        peak = count.peak + std::max<int64_t>(0, pooled);
        if (reset && before >= 0 && high >= 0) residentPeak = high - before;
        // The part of it that is the plan the scene manager keeps.
        SceneLoader loader(world->GetSystem<LevelAssets>()->store(), world->settings());
        LevelReport report;
        bench::StartByteCount();
        auto plan = loader.PlanFile(SceneManager::Of(*world).BuildSceneAt(0)->path, report);
        planBytes = bench::StopByteCount().net;
    }
    const double perObject = static_cast<double>(held) / n;
    state.counters["bytes/object"] = perObject;
    state.counters["ratio to limit"] = perObject / kBytesPerObjectLimit;
    state.counters["plan bytes/object"] = static_cast<double>(planBytes) / n;
    // simdjson's buffers count at their full capacity here, of which a load touches a part.
    state.counters["peak heap bytes/object"] = static_cast<double>(peak) / n;
    if (residentPeak >= 0)
        state.counters["peak resident bytes/object"] = static_cast<double>(residentPeak) / n;
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_LoadScene, three, std::string("three"))->Apply(Sizes);
BENCHMARK_CAPTURE(BM_LoadScene, timers, std::string("timers"))->Apply(Sizes);
BENCHMARK_CAPTURE(BM_LoadMemory, three, std::string("three"))->Apply(Sizes)->Iterations(1);
BENCHMARK_CAPTURE(BM_LoadMemory, timers, std::string("timers"))->Apply(Sizes)->Iterations(1);

// Where the time of a 10k three-component load goes: reading and checking the file, building
// the objects, the first frame.
void BM_LoadParts(benchmark::State& state) {
    const auto& projectFile = Project("three", 10000);
    double plan = 0, build = 0, frame = 0;
    for (auto _ : state) {
        auto world = Ready(projectFile);
        AssetStore& assets = world->GetSystem<LevelAssets>()->store();
        SceneLoader loader(assets, world->settings());
        LevelReport report;
        auto t0 = std::chrono::steady_clock::now();
        auto p = loader.PlanFile("scenes/three-10000.scene.json", report);
        auto t1 = std::chrono::steady_clock::now();
        if (!p) {
            state.SkipWithError(report.Lines().front().c_str());
            return;
        }
        loader.Build(*p, *world, world->CreateScene("three"));
        auto t2 = std::chrono::steady_clock::now();
        world->Step(1.f / 60.f);
        auto t3 = std::chrono::steady_clock::now();
        plan += std::chrono::duration<double>(t1 - t0).count();
        build += std::chrono::duration<double>(t2 - t1).count();
        frame += std::chrono::duration<double>(t3 - t2).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["read_check_ms"] = plan * 1000 / n;
    state.counters["build_ms"] = build * 1000 / n;
    state.counters["first_frame_ms"] = frame * 1000 / n;
}
BENCHMARK(BM_LoadParts)->Unit(benchmark::kMillisecond);

}  // namespace

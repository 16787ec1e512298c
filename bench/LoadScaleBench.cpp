// Loads that must grow in step with their size: a level of many static colliders, a mixer of
// many exposed parameters and a state machine of many parameters, states and transitions, each
// loaded against the check `waymark lint` makes of the same files (which reads every file and
// asset but builds nothing).
//
// Load is the scene manager's load of build index 0 in a fresh world and one frame of one fixed
// step, in which the physics builds what the scene holds. Lint is GameSession::Lint of the same
// project. The two take turns (Sides.h); `ratio` = load / lint, `limit` 2.
//
// More figures check the growth itself: 200k colliders, the mixer and the state machine each
// against twice the time of half their size (a load that grows with the square of its size
// shows 2 there, a linear one 1), and 16k colliders in one line
// (which, added in file order, would build Bullet's tree as a chain) against the same count in a
// square grid.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "GeneratedProject.h"
#include "Sides.h"
#include "waymark/core/Log.h"
#include "waymark/core/World.h"
#include "waymark/level/ProjectFile.h"
#include "waymark/scenes/GameSession.h"
#include "waymark/scenes/SceneManager.h"

namespace waymark::bench {
namespace {

constexpr int kGroup = 100;  // a root and its 99 children
constexpr const char* kBox = R"({"type": "BoxCollider", "size": [0.4, 0.4, 0.4]})";

// Static boxes in groups of 100 under a root, the groups in rows: a grid, as props lie.
std::string GroupedColliders(int n) {
    std::string out = "{\"objects\": [\n";
    for (int i = 0; i < n; ++i) {
        const int g = i / kGroup, k = i % kGroup;
        out +=
            k == 0 ? Concat("{\"name\": \"Group", g, "\"") : Concat("{\"name\": \"Item", k, "\"");
        out += Concat(", \"position\": [", k * 0.5, ", 0, ", g * 2.0, "]");
        if (k) out += Concat(", \"parent\": \"Group", g, "\"");
        out += Concat(", \"components\": [", kBox, "]}", i + 1 < n ? ",\n" : "\n");
    }
    return out + "]}\n";
}

// `n` boxes one unit apart, in one line or in a square grid.
std::string Posts(int n, bool line) {
    const int side = static_cast<int>(std::ceil(std::sqrt(n)));
    std::string out = "{\"objects\": [\n";
    for (int i = 0; i < n; ++i) {
        const int x = line ? i : i % side, z = line ? 0 : i / side;
        out += Concat("{\"name\": \"Post", i, "\", \"position\": [", x, ", 0, ", z,
                      "], \"components\": [", kBox, "]}", i + 1 < n ? ",\n" : "\n");
    }
    return out + "]}\n";
}

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::string Mixer(const std::filesystem::path& dir, int n) {
    std::string doc = "{\"name\": \"Big\", \"exposedParameters\": {\"MasterVolume\": 0";
    for (int i = 1; i < n; ++i)
        doc += Concat(",\n\"Bus", i, "\": ", -(i % 80));
    Write(dir / "audio" / "Big.mixer.json", doc + "}}\n");
    return R"({"objects": [{"name": "Audio", "components": [
        {"type": "AudioManager", "audioMixer": "audio/Big.mixer.json"}]}]})";
}

// A chain of states on the demo's character model, each left for the next when its own bool is
// set.
std::string StateMachine(const std::filesystem::path& dir, int n) {
    std::filesystem::create_directories(dir / "models");
    std::filesystem::copy_file(
        std::filesystem::path(WAYMARK_SOURCE_DIR) / "demo/assets/models/Humanoid.glb",
        dir / "models" / "Humanoid.glb", std::filesystem::copy_options::overwrite_existing);
    const char* clips[] = {"idle", "talk", "smile", "angry", "handsBehind"};
    std::string doc = "{\"model\": \"models/Humanoid.glb\", \"defaultState\": \"State0\",\n";
    doc += "\"parameters\": [\n";
    for (int i = 0; i < n; ++i)
        doc += Concat(i ? ",\n" : "", "{\"name\": \"Go", i, "\", \"type\": \"bool\"}");
    doc += "],\n\"states\": [\n";
    for (int i = 0; i < n; ++i)
        doc += Concat(i ? ",\n" : "", "{\"name\": \"State", i, "\", \"clip\": \"", clips[i % 5],
                      "\"}");
    doc += "],\n\"transitions\": [\n";
    for (int i = 0; i < n; ++i)
        doc += Concat(i ? ",\n" : "", "{\"from\": \"State", i, "\", \"to\": \"State", (i + 1) % n,
                      "\", \"when\": [{\"parameter\": \"Go", i,
                      "\", \"is\": true}], "
                      "\"duration\": 0.1}");
    Write(dir / "anim" / "Big.animparams.json", doc + "]}\n");
    return R"({"objects": [{"name": "Character", "components": [
        {"type": "Model", "model": "models/Humanoid.glb"},
        {"type": "AnimParams", "controller": "anim/Big.animparams.json"}]}]})";
}

// A project of one generated scene ("colliders", "line", "grid", "mixer", "states").
const std::filesystem::path& Project(const std::string& kind, int n) {
    return GeneratedProject(Concat(kind, "-", n), [&](const std::filesystem::path& dir) {
        if (kind == "colliders") return GroupedColliders(n);
        if (kind == "line" || kind == "grid") return Posts(n, kind == "line");
        if (kind == "mixer") return Mixer(dir, n);
        return StateMachine(dir, n);
    });
}

// The problems of a load or a lint, kept for the benchmark's error.
struct Outcome {
    std::string error;
    void Take(const LevelReport& report, const char* what) {
        if (error.empty() && !report.ok()) error = Concat(what, ": ", report.Lines().front());
    }
};

// Loads build index 0 into a fresh world and runs one frame of one fixed step.
std::unique_ptr<World> Load(const std::filesystem::path& projectFile, Outcome& outcome) {
    auto world = std::make_unique<World>();
    ProjectFile project;
    LevelReport report;
    if (LoadProjectFile(projectFile, project, report)) {
        SceneManager::Of(*world).SetProject(std::move(project));
        if (SceneManager::Of(*world).LoadNow(0, LoadSceneMode::Single, report))
            world->Step(world->time().fixedDeltaTime);
    }
    outcome.Take(report, "load");
    return world;
}

void Lint(const std::filesystem::path& projectFile, Outcome& outcome) {
    LevelReport report;
    GameSession::Lint(projectFile, report);
    outcome.Take(report, "lint");
}

// Runs the rounds of a figure whose sides load or lint; a loaded world is dropped untimed.
template <class M, class R>
void Rounds(benchmark::State& state, Sides& sides, std::unique_ptr<World>& loaded, M&& measured,
            R&& reference) {
    for (auto _ : state)
        sides.RoundOnce(measured, reference, [&] { loaded.reset(); });
}

void BM_LoadAgainstLint(benchmark::State& state, const std::string& kind) {
    const auto& project = Project(kind, static_cast<int>(state.range(0)));
    Outcome outcome;
    Sides sides;
    std::unique_ptr<World> loaded;
    Rounds(
        state, sides, loaded, [&] { loaded = Load(project, outcome); },
        [&] { Lint(project, outcome); });
    if (!outcome.error.empty()) return state.SkipWithError(outcome.error.c_str());
    state.counters["load_ms"] = sides.measured() * 1000;
    state.counters["lint_ms"] = sides.reference() * 1000;
    sides.Report(state, sides.measured() / sides.reference(), 2.0);
}

// A load against a smaller one of the same kind, scaled by their sizes: 1 when the time grows in
// step with the size. (Lint reads the assets too, so load against lint alone would not show an
// asset whose reading grows with the square of its size.)
void BM_LoadGrowth(benchmark::State& state, const std::string& kind, int large, int small,
                   double limit) {
    const auto& big = Project(kind, large);
    const auto& little = Project(kind, small);
    Outcome outcome;
    Sides sides;
    std::unique_ptr<World> loaded;
    Rounds(
        state, sides, loaded, [&] { loaded = Load(big, outcome); },
        [&] { loaded = Load(little, outcome); });
    if (!outcome.error.empty()) return state.SkipWithError(outcome.error.c_str());
    state.counters["large_ms"] = sides.measured() * 1000;
    state.counters["small_ms"] = sides.reference() * 1000;
    const double scale = static_cast<double>(large) / small;
    sides.Report(state, sides.measured() / (scale * sides.reference()), limit);
}

// 16k colliders in one line against 16k in a square grid.
void BM_CollidersInALine(benchmark::State& state) {
    const auto& line = Project("line", 16000);
    const auto& grid = Project("grid", 16000);
    Outcome outcome;
    Sides sides;
    std::unique_ptr<World> loaded;
    Rounds(
        state, sides, loaded, [&] { loaded = Load(line, outcome); },
        [&] { loaded = Load(grid, outcome); });
    if (!outcome.error.empty()) return state.SkipWithError(outcome.error.c_str());
    state.counters["line_ms"] = sides.measured() * 1000;
    state.counters["grid_ms"] = sides.reference() * 1000;
    sides.Report(state, sides.measured() / sides.reference(), 2.0);
}

BENCHMARK_CAPTURE(BM_LoadAgainstLint, colliders, std::string("colliders"))
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadAgainstLint, mixer, std::string("mixer"))
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadAgainstLint, states, std::string("states"))
    ->Arg(40000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGrowth, colliders_200k_100k, std::string("colliders"), 200000, 100000, 1.5)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGrowth, mixer_100k_50k, std::string("mixer"), 100000, 50000, 1.5)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadGrowth, states_40k_20k, std::string("states"), 40000, 20000, 1.5)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollidersInALine)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace waymark::bench

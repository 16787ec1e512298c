// Navigation costs: agents walking a field of pillars, per agent per frame, for 10, 100 and 500
// agents (path following, steering and moving their objects; paths are re-planned as
// destinations change), the same with the navigation debug view drawing the mesh and every
// path, and the build time of the demo yard's navigation mesh; and the frame of 10 agents against
// a plain crowd loop on the same mesh.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocCounter.h"
#include "Sides.h"
#include "waymark/core/World.h"
#include "waymark/level/LevelError.h"
#include "waymark/nav/NavAgent.h"
#include "waymark/nav/NavDebugView.h"
#include "waymark/nav/NavMesh.h"
#include "waymark/nav/NavSystem.h"
#include "waymark/physics/BoxCollider.h"
#include "waymark/render/RenderSystem.h"
#include "waymark/scenes/GameSession.h"

namespace waymark::bench {
namespace {

constexpr float kDt = 1.f / 60.f;

// A 60 x 60 floor with a grid of pillars, and agents that cross it back and forth.
struct Field {
    World world;
    std::vector<NavAgent*> agents;

    explicit Field(int count) {
        world.CreateScene("Field");
        SceneObject& floor = world.CreateObject("Floor");
        floor.transform().SetPosition(Vec3(0, -0.5f, 0));
        floor.AddComponent<BoxCollider>().size = Vec3(60, 1, 60);
        for (int x = -4; x <= 4; ++x)
            for (int z = -4; z <= 4; ++z) {
                SceneObject& p = world.CreateObject("Pillar");
                p.transform().SetPosition(Vec3(x * 6.f + 3.f, 1.f, z * 6.f + 3.f));
                p.AddComponent<BoxCollider>().size = Vec3(1.5f, 2.f, 1.5f);
            }
        for (int i = 0; i < count; ++i) {
            SceneObject& o = world.CreateObject("Agent");
            o.transform().SetPosition(Vec3(-27.f + (i % 25) * 2.2f, 0.f, -27.f + (i / 25) * 2.2f));
            agents.push_back(&o.AddComponent<NavAgent>());
        }
        world.Step(kDt);  // builds the mesh and seats the agents
        for (size_t i = 0; i < agents.size(); ++i)
            Retarget(i, 0);
        for (int f = 0; f < 30; ++f)
            world.Step(kDt);
    }
    void Retarget(size_t i, int round);
};

void BM_NavAgentsFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Field field(count);
    int frame = 0;
    const uint64_t before = AllocationCount();
    for (auto _ : state) {
        // Every agent gets a new goal every 4 seconds, staggered, as game logic would give.
        const size_t turn = static_cast<size_t>(frame % 240);
        for (size_t i = turn; i < field.agents.size(); i += 240)
            field.Retarget(i, frame / 240);
        field.world.Step(kDt);
        ++frame;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / frames;
    // Seconds per agent per frame (printed with an SI prefix: 6u is 6 microseconds).
    state.counters["time_per_agent"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NavAgentsFrame)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// The debug view's own share: the field's mesh and every agent's path into the debug lines, as
// each frame of `--show-nav` does (the agents frozen, so that only the drawing is timed).
void BM_NavDebugViewFrame(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    const NavSystem& nav = NavSystem::Of(field.world);
    DebugLines& lines = field.world.EnsureSystem<RenderSystem>().debugLines();
    NavDebugView::Draw(nav, lines);  // the lists grow to their size once
    const uint64_t before = AllocationCount();
    size_t segments = 0;
    for (auto _ : state) {
        lines.Clear();
        NavDebugView::Draw(nav, lines);
        segments = lines.segments(false).size() + lines.segments(true).size();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_NavDebugViewFrame)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// Building the demo yard's mesh from its colliders (what a first load of the level pays).
void BM_NavMeshBuildDemoYard(benchmark::State& state) {
    GameSession session;
    LevelReport report;
    if (!session.Open(WAYMARK_SOURCE_DIR "/demo/game.json", report) ||
        !session.Start(session.project().IndexOf("Yard"), report)) {
        state.SkipWithError("the demo did not open");
        return;
    }
    session.Step(kDt);
    World& world = session.world();
    const Scene& scene = *world.activeScene();
    const NavGeometry geometry = NavSystem::CollectGeometry(world, scene);
    for (auto _ : state) {
        auto mesh = NavMesh::Build(geometry, world.settings().navigation);
        benchmark::DoNotOptimize(mesh);
    }
}
BENCHMARK(BM_NavMeshBuildDemoYard)->Unit(benchmark::kMillisecond);

// --------------------------------------------------------------------------------------------
// A frame of the field's agents against a plain crowd loop on the same mesh

// The same agents and goals handed straight to a crowd of the navigation library: each frame
// the goals that change are looked up on the mesh and requested, the crowd steps, and each
// agent's position and velocity are read into plain arrays.
struct PlainCrowd {
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtCrowd* crowd = dtAllocCrowd();
    dtQueryFilter filter;
    std::vector<int> ids;
    std::vector<Vec3> positions, velocities;
    bool ok = false;

    PlainCrowd(const NavMesh& mesh, const std::vector<NavAgent*>& agents) {
        ok = query && crowd && !dtStatusFailed(query->init(&mesh.detour(), 4096)) &&
             crowd->init(1024, 2.f, &mesh.detour());
        if (!ok) return;
        for (const NavAgent* a : agents) {
            dtCrowdAgentParams p{};
            p.radius = a->radius;
            p.height = a->height;
            p.maxAcceleration = a->acceleration;
            p.maxSpeed = a->speed;
            p.collisionQueryRange = p.radius * 12.f;
            p.pathOptimizationRange = p.radius * 30.f;
            p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                            DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
            p.obstacleAvoidanceType = 3;
            const Vec3 at = a->transform().position();
            ids.push_back(crowd->addAgent(&at.x, &p));
        }
        positions.resize(ids.size());
        velocities.resize(ids.size());
    }
    ~PlainCrowd() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }
    PlainCrowd(const PlainCrowd&) = delete;
    PlainCrowd& operator=(const PlainCrowd&) = delete;

    void Request(size_t i, Vec3 goal) {
        static constexpr float kExtents[3] = {2.f, 4.f, 2.f};
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(&goal.x, kExtents, &filter, &ref, nearest);
        if (ref) crowd->requestMoveTarget(ids[i], ref, nearest);
    }
    [[gnu::noinline]] void Frame(float dt) {
        crowd->update(dt, nullptr);
        for (size_t i = 0; i < ids.size(); ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(ids[i]);
            positions[i] = Vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
            velocities[i] = Vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
        }
        benchmark::ClobberMemory();
    }
};

// The goal the field gives agent `i` of `count` on its `round`th crossing.
Vec3 Goal(size_t i, int round) {
    const float s = (round + static_cast<int>(i)) % 2 ? 1.f : -1.f;
    return Vec3(s * 25.f, 0.f, -25.f + static_cast<float>(i % 50));
}

void Field::Retarget(size_t i, int round) {
    agents[i]->SetDestination(Goal(i, round));
}

void BM_NavAgentsAgainstPlainCrowd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Field field(count);
    const NavMesh* mesh =
        NavSystem::Of(field.world).MeshFor(field.world, *field.world.activeScene());
    if (!mesh) {
        state.SkipWithError("the field has no navigation mesh");
        return;
    }
    PlainCrowd plain(*mesh, field.agents);
    if (!plain.ok) {
        state.SkipWithError("the plain crowd did not start");
        return;
    }
    for (size_t i = 0; i < plain.ids.size(); ++i)
        plain.Request(i, Goal(i, 0));
    for (int f = 0; f < 30; ++f)
        plain.Frame(kDt);
    // Both sides hand out new goals on the same schedule: every agent every 4 seconds, staggered.
    int engineFrame = 0, plainFrame = 0;
    auto engine = [&] {
        const size_t turn = static_cast<size_t>(engineFrame % 240);
        for (size_t i = turn; i < field.agents.size(); i += 240)
            field.Retarget(i, engineFrame / 240);
        field.world.Step(kDt);
        ++engineFrame;
    };
    auto reference = [&] {
        const size_t turn = static_cast<size_t>(plainFrame % 240);
        for (size_t i = turn; i < plain.ids.size(); i += 240)
            plain.Request(i, Goal(i, plainFrame / 240));
        plain.Frame(kDt);
        ++plainFrame;
    };
    Sides sides;
    for (auto _ : state)
        sides.Round(60, engine, 60, reference);
    const double frame = sides.measured(), crowdFrame = sides.reference();
    state.counters["us_per_frame"] = frame * 1e6;
    state.counters["plain_us_per_frame"] = crowdFrame * 1e6;
    sides.Report(state, frame / crowdFrame, 1.15);
}
BENCHMARK(BM_NavAgentsAgainstPlainCrowd)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace waymark::bench

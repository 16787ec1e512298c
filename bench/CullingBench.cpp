// Culling that does work for what moved and what is in view, against its limits:
//
// - a frame of 100,000 static renderers with nothing moving and no camera: at most 1 ns an
//   object (`ratio` is the frame's nanoseconds per renderer; the same frame of a world whose
//   objects have no renderer is given beside it);
// - the render queue of a camera over 20,000 renderers against a flat loop that does the same
//   culling and the same work for what it finds from a dense array of boxes worked out
//   beforehand: within 1.5x;
// - the same queue over 20,000 renderers of which 15,000 lie far out of every view, against the
//   queue of the 5,000 alone: within 1.2x, since the cost follows what is in view.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Sides.h"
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

// Renderers on a square grid 3 units apart, boxes and spheres, centred on `centre`.
void Grid(World& world, int count, Vec3 centre, bool renderers = true) {
    int side = 1;
    while (side * side < count)
        ++side;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = world.CreateObject("Box");
        o.transform().SetPosition(
            centre + Vec3(float(i % side - side / 2) * 3.f, 0.f, float(i / side - side / 2) * 3.f));
        if (renderers) o.AddComponent<Renderer>().mesh = i % 2 ? MeshKind::Box : MeshKind::Sphere;
    }
}

void BM_StaticRenderersNoCamera(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World drawn, bare;
    drawn.CreateScene("Drawn");
    bare.CreateScene("Bare");
    Grid(drawn, n, Vec3(0.f));
    Grid(bare, n, Vec3(0.f), false);
    for (int i = 0; i < 3; ++i) {
        drawn.Step(kDt);
        bare.Step(kDt);
    }
    Sides sides;
    for (auto _ : state)
        sides.Round(
            20, [&] { drawn.Step(kDt); }, 20, [&] { bare.Step(kDt); });
    const double perObject = sides.measured() * 1e9 / n;
    state.counters["ns_per_renderer"] = perObject;
    state.counters["bare_ns_per_object"] = sides.reference() * 1e9 / n;
    sides.Report(state, perObject, 1.0);
}
BENCHMARK(BM_StaticRenderersNoCamera)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A grid with a camera 60 units deep turning a degree per frame, a sun and 15 lamps, a tenth of
// the renderers translucent, as the render queue's own benchmark has them.
struct LitScene {
    explicit LitScene(int count, int farAway = 0) {
        world.CreateScene("Lit");
        Grid(world, count - farAway, Vec3(0.f));
        // Far beyond the view and every shadow map's reach toward the sun.
        Grid(world, farAway, Vec3(5000.f, 0.f, 5000.f));
        glass.color.a = 0.5f;
        int k = 0;
        for (Renderer* r : world.EnsureSystem<RenderSystem>().renderers())
            r->SetMaterial(k++ % 10 == 0 ? &glass : &solid);
        SceneObject& eye = world.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.transform().SetPosition(Vec3(0.f, 2.f, 0.f));
        camera = &eye.AddComponent<Camera>();
        camera->farClipPlane = 60.f;
        world.CreateObject("Sun").AddComponent<Light>().transform().SetLocalEulerAngles(
            Vec3(50.f, 30.f, 0.f));
        for (int i = 0; i < 15; ++i) {
            SceneObject& o = world.CreateObject("Lamp");
            o.transform().SetPosition(Vec3(float(i % 5 - 2) * 12.f, 3.f, float(i / 5 - 1) * 12.f));
            o.transform().SetLocalEulerAngles(Vec3(90.f, 0.f, 0.f));
            Light& l = o.AddComponent<Light>();
            l.kind = i % 4 == 0 ? LightKind::Spot : LightKind::Point;
            l.range = 9.f;
            l.spotAngle = 60.f;
        }
        for (int i = 0; i < 3; ++i)
            world.Step(kDt);
    }
    void Turn() { camera->transform().Rotate(Vec3(0.f, 1.f, 0.f)); }
    void Build() { queue.Build(*world.GetSystem<RenderSystem>(), *camera); }

    World world;
    Material solid, glass;
    Camera* camera = nullptr;
    RenderQueue queue;
};

// The same culling from a dense array: every box against the camera's view, the nearest lights
// of each box seen, the two sorts, the casters' reach toward the sun and every caster against
// every shadow view (the views the queue fitted).
struct FlatCulling {
    struct Item {
        Bounds box;
        bool caster;
        bool seeThrough;
    };
    explicit FlatCulling(LitScene& scene) : scene(scene) {
        for (Renderer* r : scene.world.GetSystem<RenderSystem>()->renderers()) {
            const Material* m = r->material();
            const bool seeThrough = m && m->color.a < 1.f;
            items.push_back({r->bounds(), r->castShadows && !seeThrough, seeThrough});
        }
        seen.reserve(items.size());
        translucent.reserve(items.size());
        hits.reserve(items.size() * 8);
    }
    void Run() {
        const RenderQueue& q = scene.queue;
        const Frustum view = Frustum::FromMatrix(scene.camera->viewProjectionMatrix());
        const Vec3 eye = scene.camera->transform().position();
        const Vec3 forward = scene.camera->transform().forward();
        seen.clear();
        translucent.clear();
        hits.clear();
        float towardSun = 0.f;
        const Vec3 dir = q.sunDirection, absDir = glm::abs(dir);
        for (uint32_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            if (it.caster)
                towardSun = std::min(
                    towardSun, glm::dot(it.box.center(), dir) - glm::dot(it.box.extents(), absDir));
            if (!view.Intersects(it.box)) continue;
            DrawItem d;
            d.depth = glm::dot(it.box.center() - eye, forward);
            PickLights(q, d, it.box);
            (it.seeThrough ? translucent : seen).push_back(d);
        }
        std::sort(seen.begin(), seen.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
        std::sort(translucent.begin(), translucent.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
        auto cull = [&](const ShadowView& v) {
            const Frustum f = Frustum::FromMatrix(v.viewProj);
            for (uint32_t i = 0; i < items.size(); ++i)
                if (items[i].caster && f.Intersects(items[i].box)) hits.push_back(i);
        };
        for (const ShadowView& v : q.cascades)
            cull(v);
        for (const ShadowView& v : q.spotShadows)
            cull(v);
        benchmark::DoNotOptimize(towardSun);
        benchmark::DoNotOptimize(hits.data());
    }
    // The queue's choice of each box's nearest few lights.
    static void PickLights(const RenderQueue& q, DrawItem& item, const Bounds& b) {
        float nearest[DrawItem::kMaxLights];
        uint8_t n = 0;
        for (size_t i = 0; i < q.lights.size(); ++i) {
            const FrameLight& l = q.lights[i];
            float d = 0.f;
            if (l.kind != LightKind::Directional) {
                const Vec3 e =
                    glm::max(glm::max(b.min - l.position, l.position - b.max), Vec3(0.f));
                d = glm::dot(e, e);
                if (d >= l.range * l.range) continue;
            }
            if (n == DrawItem::kMaxLights && d >= nearest[n - 1]) continue;
            int at = n < DrawItem::kMaxLights ? n++ : n - 1;
            while (at > 0 && nearest[at - 1] > d) {
                nearest[at] = nearest[at - 1];
                item.lights[at] = item.lights[at - 1];
                --at;
            }
            nearest[at] = d;
            item.lights[at] = static_cast<uint8_t>(i);
        }
        item.lightCount = n;
    }
    LitScene& scene;
    std::vector<Item> items;
    std::vector<DrawItem> seen, translucent;
    std::vector<uint32_t> hits;
};

void BM_RenderQueueAgainstFlatCulling(benchmark::State& state) {
    LitScene scene(static_cast<int>(state.range(0)));
    scene.Build();
    FlatCulling flat(scene);
    Sides sides;
    for (auto _ : state)
        sides.Round(
            10,
            [&] {
                scene.Turn();
                scene.Build();
            },
            10,
            [&] {
                scene.Turn();
                flat.Run();
            });
    state.counters["queue_us"] = sides.measured() * 1e6;
    state.counters["flat_us"] = sides.reference() * 1e6;
    state.counters["drawn"] = double(scene.queue.opaque.size() + scene.queue.translucent.size());
    sides.Report(state, sides.measured() / sides.reference(), 1.5);
}
BENCHMARK(BM_RenderQueueAgainstFlatCulling)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_RenderQueueFollowsView(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    LitScene all(n, n - 5000), near(5000);
    Sides sides;
    for (auto _ : state)
        sides.Round(
            10,
            [&] {
                all.Turn();
                all.Build();
            },
            10,
            [&] {
                near.Turn();
                near.Build();
            });
    state.counters["all_us"] = sides.measured() * 1e6;
    state.counters["near_us"] = sides.reference() * 1e6;
    sides.Report(state, sides.measured() / sides.reference(), 1.2);
}
BENCHMARK(BM_RenderQueueFollowsView)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace waymark::bench

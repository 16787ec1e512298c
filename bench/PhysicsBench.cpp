// Physics query costs against plain Bullet calls doing the same work on the same Bullet world:
// a ray and a sphere overlap among 1,000 static colliders, and one character-mover step
// (de-penetration, up, across and down sweeps) against a single capsule sweep.

#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "AllocCounter.h"
#include "waymark/core/World.h"
#include "waymark/physics/BoxCollider.h"
#include "waymark/physics/CharacterMover.h"
#include "waymark/physics/PhysicsWorld.h"
#include "waymark/physics/SphereCollider.h"

namespace waymark::bench {
namespace {

constexpr int kSide = 10;  // 10 x 10 x 10 colliders
// Centres are 2 apart and blocks 0.8 across, which leaves gaps of 1.2 for rays to pass through.
// The centres run from 20 to 38 in x and z and from 1 to 19 in y.
constexpr float kSpacing = 2.f;

// A floor and 999 boxes and spheres in a cube-shaped grid above it, with rays through the
// grid from outside it.
struct PhysicsScene {
    World world;
    PhysicsWorld* physics = nullptr;
    std::vector<Ray> rays;
    std::vector<Vec3> spheres;

    PhysicsScene() {
        world.CreateScene("Bench");
        SceneObject& floor = world.CreateObject("Floor");
        floor.transform().SetPosition(Vec3(0, -0.5f, 0));
        floor.AddComponent<BoxCollider>().size = Vec3(400, 1, 400);
        // Starts at 1 because the floor is the first of the 1,000 colliders, so the grid's corner
        // cell at (20, 1, 20) stays empty.
        for (int i = 1; i < kSide * kSide * kSide; ++i) {
            // Splits the index into its decimal digits: i = 123 gives x = 3, y = 2, z = 1, which
            // puts the block at (26, 5, 22).
            const int x = i % kSide, y = (i / kSide) % kSide, z = i / (kSide * kSide);
            SceneObject& o = world.CreateObject("Block");
            o.SetLayer(i % 4);
            o.transform().SetPosition(
                Vec3(x * kSpacing + 20.f, y * kSpacing + 1.f, z * kSpacing + 20.f));
            if (i % 2)
                o.AddComponent<BoxCollider>().size = Vec3(0.8f);
            else
                o.AddComponent<SphereCollider>().radius = 0.4f;
        }
        physics = &PhysicsWorld::Of(world);
        world.Step(0.02f);
        // The queries pick a ray or sphere with `& 63`, so both lists must hold exactly 64
        // entries; change the count and the masks together.
        for (int i = 0; i < 64; ++i) {
            const float a = static_cast<float>(i) * 0.37f;
            // Origins lie on the line x = z = 0, at heights 1 to 8, well outside the grid. Ray 0
            // goes from (0, 1, 0) toward (30, 9, 38).
            const Vec3 origin(0.f, 1.f + static_cast<float>(i % 8), 0.f);
            const Vec3 target(30.f + 8.f * std::sin(a), 5.f + 4.f * std::cos(a * 1.3f),
                              30.f + 8.f * std::cos(a));
            // The direction must have unit length: BM_BulletRayTest multiplies it by 200 to get an
            // end point that matches the range of 200 given to Raycast.
            rays.push_back(Ray{origin, glm::normalize(target - origin)});
            // The steps of 1.9, 2.1 and 2.2 differ from the grid's spacing of 2, so the spheres
            // give a mix of hits and misses. Sphere 0 sits in the empty corner cell and touches
            // nothing; sphere 1, at (21.9, 3.1, 22.2), overlaps the block at (22, 3, 22).
            spheres.push_back(Vec3(20.f + static_cast<float>(i % 10) * 1.9f,
                                   1.f + static_cast<float>(i % 7) * 2.1f,
                                   20.f + static_cast<float>(i % 9) * 2.2f));
        }
    }
};

// Built on the first call and then shared by all the benchmarks here, so a benchmark that changes
// the world has to undo its change. Call it before reading the allocation count, or building the
// scene is counted as well.
PhysicsScene& Scene() {
    static PhysicsScene scene;
    return scene;
}

// Call this straight after the timed loop, since any allocation in between is spread over the
// iterations. The right side of an assignment is evaluated first (since C++17), so inserting the
// counter itself is not counted.
void Report(benchmark::State& state, uint64_t allocsBefore) {
    state.counters["allocs_per_op"] = static_cast<double>(AllocationCount() - allocsBefore) /
                                      static_cast<double>(state.iterations());
}

void BM_RayQuery(benchmark::State& state) {
    PhysicsScene& s = Scene();
    RayHit hit;
    size_t i = 0, hits = 0;
    const uint64_t before = AllocationCount();
    for (auto _ : state) {
        hits += s.physics->Raycast(s.rays[i++ & 63], hit, 200.f);
        benchmark::DoNotOptimize(hit);
    }
    Report(state, before);
    // The Bullet counterpart reports the same ratio over the same rays; figures far apart would
    // mean that the two timings do not compare like with like.
    state.counters["hit_ratio"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RayQuery);

void BM_BulletRayTest(benchmark::State& state) {
    PhysicsScene& s = Scene();
    btDiscreteDynamicsWorld& w = s.physics->bulletWorld();
    size_t i = 0, hits = 0;
    const uint64_t before = AllocationCount();
    for (auto _ : state) {
        const Ray& r = s.rays[i++ & 63];
        const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        // Bullet takes two end points, not a direction and a length.
        const Vec3 e = r.origin + r.direction * 200.f;
        const btVector3 to(e.x, e.y, e.z);
        // Made anew for each ray, because it keeps the closest hit fraction so far and a reused
        // one would ignore hits farther along the next ray.
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        w.rayTest(from, to, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    Report(state, before);
    state.counters["hit_ratio"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BulletRayTest);

void BM_OverlapQuery(benchmark::State& state) {
    PhysicsScene& s = Scene();
    size_t i = 0, hits = 0;
    const uint64_t before = AllocationCount();
    for (auto _ : state)
        hits += s.physics->CheckSphere(s.spheres[i++ & 63], 0.5f);
    Report(state, before);
    state.counters["hit_ratio"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapQuery);

// Records whether any reported contact point touches. Bullet also reports points that are close
// but still apart, with a positive distance, and these do not count. The returned 0 does not end
// the test early, so the remaining contacts are still visited.
struct AnyContact : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0.f) found = true;
        return 0.f;
    }
    bool found = false;
};

void BM_BulletContactTest(benchmark::State& state) {
    PhysicsScene& s = Scene();
    btDiscreteDynamicsWorld& w = s.physics->bulletWorld();
    btSphereShape sphere(0.5f);
    // The probe is never added to the world; contactTest reads its shape and transform directly.
    // It keeps only a pointer to the sphere, which must outlive it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    size_t i = 0, hits = 0;
    const uint64_t before = AllocationCount();
    for (auto _ : state) {
        const Vec3 c = s.spheres[i++ & 63];
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
        // `found` is never set back to false, so each probe needs a callback of its own.
        AnyContact cb;
        w.contactTest(&probe, cb);
        hits += cb.found;
    }
    Report(state, before);
    state.counters["hit_ratio"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BulletContactTest);

// The mover walks round a circle on the floor beside the grid, pushed down as a walking
// controller does.
void BM_MoverStep(benchmark::State& state) {
    PhysicsScene& s = Scene();
    SceneObject& o = s.world.CreateObject("Walker");
    o.transform().SetPosition(Vec3(5, 0.05f, 5));
    auto& mover = o.AddComponent<CharacterMover>();
    mover.center = Vec3(0, 1, 0);
    mover.radius = 0.4f;
    // Settles the walker from 0.05 above the floor before timing starts, so that the first timed
    // steps are already steps on the ground.
    for (int k = 0; k < 10; ++k)
        mover.Move(Vec3(0, -0.1f, 0));
    size_t i = 0;
    const uint64_t before = AllocationCount();
    for (auto _ : state) {
        // 256 steps of 0.08 make a closed circle about 6.5 across, so the walker stays clear of
        // the grid, which begins near x = 20, however many iterations run.
        const float a = static_cast<float>(i++ & 255) * (2.f * math::kPi / 256.f);
        benchmark::DoNotOptimize(
            mover.Move(Vec3(std::cos(a) * 0.08f, -0.04f, std::sin(a) * 0.08f)));
    }
    Report(state, before);
    state.counters["grounded"] = mover.isGrounded() ? 1.0 : 0.0;
    // The scene outlives this function, which the library may call several times; without this,
    // each call would leave another walker standing at the start point.
    s.world.Destroy(o);
    s.world.Step(0.02f);
}
BENCHMARK(BM_MoverStep);

void BM_BulletCapsuleSweep(benchmark::State& state) {
    PhysicsScene& s = Scene();
    btDiscreteDynamicsWorld& w = s.physics->bulletWorld();
    // Bullet's capsule height is the distance between the centres of its end spheres, so the full
    // height is 1.2 + 2 x 0.4 = 2.
    btCapsuleShape capsule(0.4f, 1.2f);
    // The walker's start height of 0.05 plus its centre offset of 1. It never moves: each sweep
    // starts here and only its direction goes round.
    Vec3 at(5, 1.05f, 5);
    size_t i = 0;
    const uint64_t before = AllocationCount();
    for (auto _ : state) {
        const float a = static_cast<float>(i++ & 255) * (2.f * math::kPi / 256.f);
        const Vec3 to = at + Vec3(std::cos(a) * 0.08f, -0.04f, std::sin(a) * 0.08f);
        const btTransform from(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z));
        const btTransform end(btQuaternion::getIdentity(), btVector3(to.x, to.y, to.z));
        btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), end.getOrigin());
        w.convexSweepTest(&capsule, from, end, cb);
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
    }
    Report(state, before);
}
BENCHMARK(BM_BulletCapsuleSweep);

}  // namespace
}  // namespace waymark::bench

#pragma once
// The physics of one world, on Bullet: the colliders, bodies and movers of its scenes, the fixed
// step, trigger and collision callbacks, and the queries (rays, sphere overlaps). Created on
// first use: PhysicsWorld::Of(world) or world.EnsureSystem<PhysicsWorld>().
//
// Each fixed step, in order: placements moved by code and edited shapes are pushed to Bullet,
// the simulation advances, moving bodies write their placement back to their transforms, then
// OnTriggerEnter / OnTriggerExit / OnCollisionEnter go to the enabled components of both objects
// of each pair that began or ended touching. After the frame's steps, bodies that interpolate
// are shown blended between their last two step placements; before the next step they are put
// back where the simulation left them.
//
// Queries see the placements as they are when called: a query first pushes any transform that
// moved since the last one. Layer masks are read against the object's current layer; an empty
// mask hits nothing.

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_set>
#include <vector>

#include "waymark/core/LayerMask.h"
#include "waymark/core/Math.h"
#include "waymark/core/World.h"
#include "waymark/physics/RayHit.h"

class btDiscreteDynamicsWorld;

namespace waymark {

class CharacterMover;
class Collider;
class PhysicsBody;

/// Whether a query reports trigger colliders.
enum class TriggerQuery : uint8_t {
    UseSettings,  // the project's queriesHitTriggers
    Ignore,
    Collide,
};

class PhysicsWorld : public WorldSystem {
public:
    /// Its row in the frame table (core/World.h).
    static constexpr SystemOrder kOrder{SystemPhase::Simulation, 0};
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The physics of `world`, created on first use.
    static PhysicsWorld& Of(World& world);

    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    /// The nearest hit along `ray` within `maxDistance` (kNoLimit for none) on the layers of
    /// `mask`. Writes `hit` only when something was hit.
    bool Raycast(const Ray& ray, RayHit& hit, float maxDistance = kNoLimit,
                 LayerMask mask = LayerMask::All(),
                 TriggerQuery triggers = TriggerQuery::UseSettings);
    /// True when some collider on the layers of `mask` overlaps the sphere.
    bool CheckSphere(Vec3 center, float radius, LayerMask mask = LayerMask::All(),
                     TriggerQuery triggers = TriggerQuery::UseSettings);
    /// The colliders overlapping the sphere, each once, in `out` (cleared first); returns how many.
    size_t OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                         LayerMask mask = LayerMask::All(),
                         TriggerQuery triggers = TriggerQuery::UseSettings);

    Vec3 gravity() const { return gravity_; }
    void SetGravity(Vec3 g);

    /// Pushes moved transforms and edited colliders to the simulation now.
    void SyncTransforms();

    /// Number of colliders and bodies in the simulation, for tests and tools.
    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }
    /// Depth of the deepest broadphase tree, for tests and tools: every insert and query walks
    /// about this many nodes.
    int broadphaseDepth() const;

    // WorldSystem
    void OnFixedStep(World& world, float dt) override;
    void OnFixedStepsDone(World& world) override;

    /// The collider of compound child `child` of a body, or nullptr.
    static Collider* BodyCollider(PhysicsBody& body, int child);

    /// The Bullet world, for benchmarks that compare our queries with plain library calls.
    ::btDiscreteDynamicsWorld& bulletWorld();

private:
    friend class Collider;
    friend class PhysicsBody;
    friend class CharacterMover;
    struct Impl;
    struct PairKey;

    // Registration, from the components.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool rebuildOwner);
    void AddBody(PhysicsBody& b);
    void RemoveBody(PhysicsBody& b);
    void MarkDirty(SceneObject& object);
    void MarkDirty(Collider& c);

    bool HitsTriggers(TriggerQuery q) const;
    void SyncIfMoved();
    void ProcessDirty();
    void AddPendingStatics();
    void RebuildObject(SceneObject& object);
    void DetachCollider(Collider& c);
    void DetachBody(PhysicsBody& b, bool keepColliders);
    void BuildStandalone(Collider& c);
    void BuildBody(PhysicsBody& b);
    void SyncCollider(Collider& c);
    void SyncBody(PhysicsBody& b);
    void SyncSubtree(Transform& t);
    void WriteBackBodies();
    void RestoreInterpolatedBodies();
    void CollectPairs();
    void Deliver();
    uint32_t MoveMover(CharacterMover& mover, Vec3 displacement);

    std::unique_ptr<Impl> impl_;
    World* world_ = nullptr;
    Vec3 gravity_{0.f, -9.81f, 0.f};
    std::vector<Collider*> colliders_;
    std::vector<PhysicsBody*> bodies_;
    std::vector<Ref<SceneObject>> dirtyObjects_;
    std::unordered_set<uint64_t> dirtyKeys_;  // the handles in dirtyObjects_
    uint64_t syncedEpoch_ = UINT64_MAX;
};

}  // namespace waymark

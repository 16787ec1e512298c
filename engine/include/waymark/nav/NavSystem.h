#pragma once
// Navigation for a world: one navigation mesh and one crowd per loaded scene with agents. A
// scene's mesh is built from its static colliders (enabled, not triggers, not part of a body)
// when its first agent needs it, for the project's agent size, and kept for the run keyed by the
// scene file and the geometry, so a reload of the same level does not build it again.
// Agents advance after the frame's updates by the scaled frame time (time scale 0 freezes them).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "waymark/core/World.h"
#include "waymark/nav/NavMesh.h"

class dtCrowd;
class dtNavMeshQuery;
struct dtCrowdAgent;

namespace waymark {

class NavAgent;
class Scene;

class NavSystem : public WorldSystem {
public:
    /// Its row in the frame table (core/World.h).
    static constexpr SystemOrder kOrder{SystemPhase::Simulation, 10};
    NavSystem();
    ~NavSystem() override;

    static NavSystem& Of(World& world) { return world.EnsureSystem<NavSystem>(); }

    /// The level geometry of `scene` that navigation walks on.
    static NavGeometry CollectGeometry(World& world, const Scene& scene);
    /// The scene's mesh, built (or taken from the cache) on first use; nullptr when the scene
    /// has nothing walkable (reported once).
    const NavMesh* MeshFor(World& world, const Scene& scene);
    /// How many meshes were built (not taken from the cache) in the application context `app`,
    /// which keeps the meshes of scene files for the worlds it is given.
    static int buildCount(AppContext& app);

    /// The meshes the agents of the loaded scenes walk on, one per scene (for debug views);
    /// mesh(i) is nullptr for a scene that has none.
    size_t meshCount() const { return scenes_.size(); }
    const NavMesh* mesh(size_t index) const;
    /// The enabled agents, in no promised order.
    const std::vector<NavAgent*>& agents() const { return agents_; }
    /// Writes the corners of `agent`'s current path into `corners`: where it stands, each
    /// turn, and where the path ends (its destination, or the nearest point it can reach).
    /// Returns how many (at most `max`); 0 while it has no path (no destination, stopped,
    /// planning, or not on a mesh).
    int PathCorners(const NavAgent& agent, Vec3* corners, int max) const;

    void OnAfterUpdate(World& world, float dt) override;
    void OnEndFrame(World& world) override;

private:
    friend class NavAgent;
    struct SceneNav;

    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    float RemainingDistance(const NavAgent& agent) const;
    SceneNav* NavOfAgent(const NavAgent& agent) const;
    void Warp(NavAgent& agent);
    SceneNav* NavOf(World& world, const Scene& scene);
    void Join(World& world, NavAgent& agent);
    void ApplyRequest(SceneNav& nav, NavAgent& agent);
    void ApplyStop(SceneNav& nav, NavAgent& agent);
    void WriteBack(SceneNav& nav, NavAgent& agent, float dt);
    // How fast the agent's destination moved away from it since the last frame.
    static float GoalSpeed(NavAgent& agent, const dtCrowdAgent& ag, float dt);
    bool FindOnMesh(SceneNav& nav, Vec3 point, Vec3& onMesh, uint64_t& ref) const;

    std::vector<NavAgent*> agents_;
    std::vector<std::unique_ptr<SceneNav>> scenes_;
};

}  // namespace waymark

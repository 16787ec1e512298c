#include "waymark/nav/NavSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "waymark/core/AppContext.h"
#include "waymark/core/ClassWide.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/core/ProblemLine.h"
#include "waymark/core/Scene.h"
#include "waymark/core/SceneObject.h"
#include "waymark/core/Transform.h"
#include "waymark/nav/NavAgent.h"
#include "waymark/physics/BoxCollider.h"
#include "waymark/physics/CapsuleCollider.h"
#include "waymark/physics/CharacterMover.h"
#include "waymark/physics/MeshCollider.h"
#include "waymark/physics/PhysicsBody.h"
#include "waymark/physics/PlaneCollider.h"
#include "waymark/physics/SphereCollider.h"

namespace waymark {

namespace {

// A scene's problems are placed at its file; a scene made in code is named instead.
std::string ScenePlace(const Scene& scene) {
    return scene.path().empty() ? Concat("scene \"", scene.name(), "\"") : scene.path();
}

constexpr int kMaxAgentsPerScene = 1024;
constexpr float kMaxAgentRadius = 2.f;
constexpr int kMaxPath = 256;
constexpr int kQueryNodes = 4096;
// How far from the mesh a point may be and still count as on it: near, then as near as can be.
constexpr float kNearExtents[3] = {2.f, 4.f, 2.f};
constexpr float kFarExtents[3] = {200.f, 200.f, 200.f};

struct CacheKey {
    std::string path;
    uint64_t hash;
    bool operator<(const CacheKey& o) const {
        return path != o.path ? path < o.path : hash < o.hash;
    }
};

// Meshes built for scene files, kept by the application context so that a scene loaded again
// (or reloaded) in the same run walks on the mesh it had.
struct NavCache {
    std::map<CacheKey, std::shared_ptr<NavMesh>> meshes;
    int builds = 0;
};
const ClassWide<NavCache>& Cache() {
    static const ClassWide<NavCache> cache;
    return cache;
}

const float* V(const Vec3& v) {
    return &v.x;
}

std::string Text(Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

// An object that is part of a moving body is not level geometry.
bool OnBody(const SceneObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t->object().GetComponent<PhysicsBody>()) return true;
    return false;
}

// A box given by its eight corners in world space, faces wound outward.
void AddBox(NavGeometry& g, const Mat4& m, Vec3 center, Vec3 half) {
    Vec3 c[8];
    for (int i = 0; i < 8; ++i) {
        const Vec3 local = center + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                         i & 4 ? half.z : -half.z);
        c[i] = Vec3(m * Vec4(local, 1.f));
    }
    const Vec3 mid = Vec3(m * Vec4(center, 1.f));
    static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : kFaces) {
        Vec3 a = c[f[0]], b = c[f[1]], d = c[f[2]], e = c[f[3]];
        const Vec3 faceMid = (a + b + d + e) * 0.25f;
        if (glm::dot(glm::cross(b - a, d - a), faceMid - mid) < 0.f) std::swap(b, e);
        g.AddTriangle(a, b, d);
        g.AddTriangle(a, d, e);
    }
}

}  // namespace

struct NavSystem::SceneNav {
    uint32_t sceneId = 0;
    std::shared_ptr<NavMesh> mesh;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    bool failed = false;

    ~SceneNav() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }
};

NavSystem::NavSystem() = default;
NavSystem::~NavSystem() = default;

int NavSystem::buildCount(AppContext& app) {
    return Cache().In(app).builds;
}

NavGeometry NavSystem::CollectGeometry(World& world, const Scene& scene) {
    NavGeometry g;
    for (const auto& owned : world.objects()) {
        const SceneObject& o = *owned;
        if (&o.scene() != &scene || !o.activeInHierarchy() || o.destroyPending()) continue;
        for (const auto& comp : o.components()) {
            auto* collider = dynamic_cast<const Collider*>(comp.get());
            if (!collider || !collider->enabled() || collider->isTrigger) continue;
            if (dynamic_cast<const CharacterMover*>(collider) || OnBody(o)) continue;
            const Mat4& m = o.transform().localToWorld();
            if (auto* box = dynamic_cast<const BoxCollider*>(collider)) {
                AddBox(g, m, box->center, box->size * 0.5f);
            } else if (auto* sphere = dynamic_cast<const SphereCollider*>(collider)) {
                AddBox(g, m, sphere->center, Vec3(sphere->radius));
            } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(collider)) {
                const float r = capsule->radius;
                AddBox(g, m, capsule->center, Vec3(r, std::max(capsule->height * 0.5f, r), r));
            } else if (auto* plane = dynamic_cast<const PlaneCollider*>(collider)) {
                const Vec2 h = plane->size * 0.5f;
                const Vec3 a(m * Vec4(-h.x, 0.f, -h.y, 1.f)), b(m * Vec4(-h.x, 0.f, h.y, 1.f)),
                    c(m * Vec4(h.x, 0.f, h.y, 1.f)), d(m * Vec4(h.x, 0.f, -h.y, 1.f));
                g.AddTriangle(a, b, c);
                g.AddTriangle(a, c, d);
            } else if (auto* mesh = dynamic_cast<const MeshCollider*>(collider)) {
                const auto n = static_cast<int32_t>(mesh->vertices.size());
                for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
                    const int32_t i0 = mesh->triangles[t], i1 = mesh->triangles[t + 1],
                                  i2 = mesh->triangles[t + 2];
                    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
                    Vec3 a(m * Vec4(mesh->vertices[size_t(i0)], 1.f));
                    Vec3 b(m * Vec4(mesh->vertices[size_t(i1)], 1.f));
                    Vec3 c(m * Vec4(mesh->vertices[size_t(i2)], 1.f));
                    // Level meshes come wound either way; a floor is walkable from above.
                    if (glm::cross(b - a, c - a).y < 0.f) std::swap(b, c);
                    g.AddTriangle(a, b, c);
                }
            }
        }
    }
    return g;
}

NavSystem::SceneNav* NavSystem::NavOf(World& world, const Scene& scene) {
    for (auto& s : scenes_)
        if (s->sceneId == scene.id()) return s->failed ? nullptr : s.get();
    auto nav = std::make_unique<SceneNav>();
    nav->sceneId = scene.id();
    SceneNav* out = nav.get();
    scenes_.push_back(std::move(nav));

    const NavigationSettings& settings = world.settings().navigation;
    NavGeometry geometry = CollectGeometry(world, scene);
    uint64_t hash = geometry.Hash();
    const float sizes[4] = {settings.agentRadius, settings.agentHeight, settings.agentClimb,
                            settings.agentSlope};
    for (float f : sizes) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    }
    const CacheKey key{scene.path(), hash};
    if (!scene.path().empty()) {
        auto it = Cache()->meshes.find(key);
        if (it != Cache()->meshes.end()) out->mesh = it->second;
    }
    if (!out->mesh) {
        LoadProgress progress(&world, Concat("building navigation for ", scene.name()));
        auto built = NavMesh::Build(geometry, settings, progress.All());
        out->mesh = std::move(built.value());
        if (!out->mesh) {
            Log::Error(ProblemLine(ScenePlace(scene), "", "",
                                   Concat("no navigation mesh: ", built.message())));
            out->failed = true;
            return nullptr;
        }
        ++Cache()->builds;
        // No build time here: a traced run must read the same every time (buildSeconds() has it).
        if (Log::TraceEnabled())
            Log::Trace(Concat("Navigation: built the mesh of \"", scene.name(), "\" (",
                              out->mesh->polygonCount(), " polygons)"));
        if (!scene.path().empty()) Cache()->meshes[key] = out->mesh;
    }
    out->query = dtAllocNavMeshQuery();
    out->crowd = dtAllocCrowd();
    if (!out->query || dtStatusFailed(out->query->init(&out->mesh->detour(), kQueryNodes)) ||
        !out->crowd ||
        !out->crowd->init(kMaxAgentsPerScene, kMaxAgentRadius, &out->mesh->detour())) {
        Log::Error(ProblemLine(ScenePlace(scene), "", "", "could not set up the navigation crowd"));
        out->failed = true;
        return nullptr;
    }
    return out;
}

const NavMesh* NavSystem::MeshFor(World& world, const Scene& scene) {
    SceneNav* nav = NavOf(world, scene);
    return nav ? nav->mesh.get() : nullptr;
}

void NavSystem::Add(NavAgent& agent) {
    agent.crowdIndex_ = -1;
    agent.syncedPosition_ = agent.transform().position();
    agents_.push_back(&agent);
}

void NavSystem::Remove(NavAgent& agent) {
    if (agent.crowdIndex_ >= 0)
        for (auto& s : scenes_)
            if (s->sceneId == agent.sceneId_ && s->crowd) s->crowd->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    auto it = std::find(agents_.begin(), agents_.end(), &agent);
    if (it != agents_.end()) {
        *it = agents_.back();
        agents_.pop_back();
    }
}

bool NavSystem::FindOnMesh(SceneNav& nav, Vec3 point, Vec3& onMesh, uint64_t& ref) const {
    dtPolyRef r = 0;
    float nearest[3];
    // findNearestPoly can succeed with no polygon: the reference is what counts.
    nav.query->findNearestPoly(V(point), kNearExtents, &nav.filter, &r, nearest);
    if (!r) nav.query->findNearestPoly(V(point), kFarExtents, &nav.filter, &r, nearest);
    ref = r;
    if (!r) return false;
    onMesh = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

static dtCrowdAgentParams ParamsOf(const NavAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(a.radius, 0.01f, kMaxAgentRadius);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.f);
    p.maxSpeed = std::max(a.speed, 0.f);
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 3;
    return p;
}

// The crowd slows an agent in proportion to its distance within two radii of its path's end:
// one that follows a walking target settles where that slowed speed matches the target's, up to
// two radii behind it, and never arrives. The agent brakes instead as hard as its acceleration
// allows, on top of the speed at which its goal walks away from it, so that it stops at a goal
// that stands and catches one that walks slower than it can. The crowd's own slowing is undone
// by raising the top speed it is given near the end; avoidance, which samples velocities up to
// that speed, is left out there (collisions between agents are still resolved).
static void BrakeTowardTheGoal(const dtCrowdAgent& ag, const NavAgent& agent, float goalSpeed,
                               dtCrowdAgentParams& p) {
    // A request handed over this frame is planned in the crowd's coming update: its goal counts.
    if (ag.targetState == DT_CROWDAGENT_TARGET_NONE ||
        ag.targetState == DT_CROWDAGENT_TARGET_FAILED ||
        ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY || ag.ncorners == 0)
        return;
    // Far from the end (more corners ahead than the crowd looks at) nobody brakes.
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return;
    // The straight line to the end is never longer than the path: braking starts no later.
    const float d = std::sqrt(dtVdist2DSqr(ag.npos, ag.targetPos));
    const float brakeFrom = std::max(d - std::max(agent.stoppingDistance, 0.f), 0.f);
    const float want =
        std::min(p.maxSpeed, goalSpeed + std::sqrt(2.f * p.maxAcceleration * brakeFrom));
    const float slowDown = p.radius * 2.f;  // as the crowd has it
    const float crowdScale = std::min(d / slowDown, 1.f);
    if (crowdScale < 1.f) {
        p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        p.maxSpeed = want / std::max(crowdScale, 1e-3f);
    } else {
        p.maxSpeed = want;
    }
}

void NavSystem::Join(World& world, NavAgent& agent) {
    SceneNav* nav = NavOf(world, agent.object().scene());
    if (!nav) return;
    const dtCrowdAgentParams params = ParamsOf(agent);
    const int idx = nav->crowd->addAgent(V(agent.transform().position()), &params);
    if (idx < 0) {
        Log::Error(Concat(agent.object().name(),
                          ".NavAgent: could not join the navigation mesh (off the mesh, or more "
                          "than ",
                          kMaxAgentsPerScene, " agents in the scene)"));
        return;
    }
    agent.crowdIndex_ = idx;
    agent.sceneId_ = nav->sceneId;
    agent.appliedStop_ = false;
    if (agent.hasDestination_) agent.requestPending_ = true;
    const dtCrowdAgent* ag = nav->crowd->getAgent(idx);
    agent.transform().SetPosition(Vec3(ag->npos[0], ag->npos[1], ag->npos[2]));
    agent.syncedPosition_ = agent.transform().position();
}

void NavSystem::Warp(NavAgent& agent) {
    agent.warpPending_ = false;
    for (auto& s : scenes_)
        if (s->sceneId == agent.sceneId_ && s->crowd && agent.crowdIndex_ >= 0) {
            s->crowd->removeAgent(agent.crowdIndex_);
            agent.crowdIndex_ = -1;
        }
}

void NavSystem::ApplyStop(SceneNav& nav, NavAgent& agent) {
    if (agent.isStopped == agent.appliedStop_) return;
    agent.appliedStop_ = agent.isStopped;
    if (agent.isStopped) {
        // Characters halt their agents short of the goal (NavmeshNpcAi within 0.2): for the
        // trace that stop is where the walk ended, and a walk after it is a new path.
        if (Log::TraceEnabled() && agent.hasDestination_ && !agent.tracedArrival_) {
            char left[32];
            std::snprintf(left, sizeof left, "%.2f", agent.remainingDistance());
            Log::Trace(Concat(agent.object().path(), ".NavAgent: stopped at ",
                              Text(agent.transform().position()), ", ", left,
                              " from its destination"));
        }
        agent.tracedGoal_ = Vec3(NAN);
        // Halts on the spot: no path, no speed; the destination is kept for later.
        nav.crowd->resetMoveTarget(agent.crowdIndex_);
        dtCrowdAgent* ag = nav.crowd->getEditableAgent(agent.crowdIndex_);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
    } else if (agent.hasDestination_) {
        agent.requestPending_ = true;
    }
}

void NavSystem::ApplyRequest(SceneNav& nav, NavAgent& agent) {
    agent.requestPending_ = false;
    agent.requested_ = agent.destination_;
    Vec3 onMesh;
    uint64_t ref = 0;
    const bool warned = agent.warnedDestination_ == agent.destination_;
    if (!FindOnMesh(nav, agent.destination_, onMesh, ref)) {
        if (!warned)
            Log::Warning(
                ConfigErrorText(agent, "destination",
                                Concat(Text(agent.destination_),
                                       " is nowhere near the navigation mesh; staying put")));
        agent.warnedDestination_ = agent.destination_;
        return;
    }
    const Vec3 d = onMesh - agent.destination_;
    if (!warned && (d.x * d.x + d.z * d.z > 0.25f * 0.25f || std::abs(d.y) > 2.5f)) {
        Log::Warning(ConfigErrorText(
            agent, "destination",
            Concat(Text(agent.destination_),
                   " is off the navigation mesh); going to the nearest point ", Text(onMesh))));
        agent.warnedDestination_ = agent.destination_;
    }
    nav.crowd->requestMoveTarget(agent.crowdIndex_, static_cast<dtPolyRef>(ref), V(onMesh));
    // A followed target asks for a new path every few steps; the trace tells only of new goals.
    if (Log::TraceEnabled() &&
        !(glm::distance(onMesh, agent.tracedGoal_) <= (agent.tracedArrival_ ? 0.25f : 1.f))) {
        agent.tracedGoal_ = onMesh;
        agent.tracedArrival_ = false;
        Log::Trace(Concat(agent.object().path(), ".NavAgent: path to ", Text(onMesh)));
    }
}

void NavSystem::WriteBack(SceneNav& nav, NavAgent& agent, float dt) {
    const dtCrowdAgent* ag = nav.crowd->getAgent(agent.crowdIndex_);
    Transform& t = agent.transform();
    t.SetPosition(Vec3(ag->npos[0], ag->npos[1], ag->npos[2]));
    agent.syncedPosition_ = t.position();
    const Vec2 v(ag->vel[0], ag->vel[2]);
    if (dt > 0.f && glm::dot(v, v) > 0.01f && agent.angularSpeed > 0.f) {
        const float want = glm::degrees(std::atan2(v.x, v.y));
        const float have = t.eulerAngles().y;
        float delta = std::fmod(want - have + 540.f, 360.f) - 180.f;
        const float most = agent.angularSpeed * dt;
        delta = std::clamp(delta, -most, most);
        t.SetRotation(math::Euler(Vec3(0.f, have + delta, 0.f)));
    }
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
        ag->corridor.getLastPoly() != ag->targetRef &&
        !(agent.warnedDestination_ == agent.destination_)) {
        Log::Warning(ConfigErrorText(
            agent, "destination",
            Concat(Text(agent.destination_), " cannot be reached; going as near as it can")));
        agent.warnedDestination_ = agent.destination_;
    }
    if (agent.hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        // The end of a path that cannot reach its destination lies on the mesh's border, which
        // the agent's own avoidance of walls keeps a little out of reach: there, coming within
        // its radius is as near as it gets.
        const bool partial = ag->corridor.getLastPoly() != ag->targetRef;
        const float near =
            partial ? std::max(agent.radius, 0.05f) : std::max(agent.stoppingDistance, 0.05f);
        // What is left along the path matters only within the stopping distance or, until the
        // arrival is told, within `near`. The path is never shorter than the straight line to
        // its end (a centimetre spared for rounding), so an agent farther than both from its
        // end skips walking the whole path again this frame (a stopped agent's is measured
        // along a path planned afresh, and is left to that).
        const float within = std::max(agent.stoppingDistance > 0.f ? agent.stoppingDistance : -1.f,
                                      agent.tracedArrival_ ? -1.f : near);
        if (!agent.isStopped &&
            (within < 0.f || dtVdist(ag->npos, ag->corridor.getTarget()) > within + 0.01f))
            return;
        const float left = RemainingDistance(agent);
        if (agent.stoppingDistance > 0.f && left <= agent.stoppingDistance) {
            nav.crowd->resetMoveTarget(agent.crowdIndex_);
            dtCrowdAgent* e = nav.crowd->getEditableAgent(agent.crowdIndex_);
            dtVset(e->vel, 0, 0, 0);
            dtVset(e->dvel, 0, 0, 0);
        }
        if (!agent.tracedArrival_ && left <= near) {
            agent.tracedArrival_ = true;
            if (Log::TraceEnabled())
                Log::Trace(Concat(agent.object().path(),
                                  partial
                                      ? ".NavAgent: as near to its destination as it can get, at "
                                      : ".NavAgent: arrived at ",
                                  Text(t.position())));
        }
    }
}

NavSystem::SceneNav* NavSystem::NavOfAgent(const NavAgent& agent) const {
    if (agent.crowdIndex_ < 0) return nullptr;
    for (auto& s : scenes_)
        if (s->sceneId == agent.sceneId_ && s->crowd && !s->failed) return s.get();
    return nullptr;
}

const NavMesh* NavSystem::mesh(size_t index) const {
    if (index >= scenes_.size() || scenes_[index]->failed) return nullptr;
    return scenes_[index]->mesh.get();
}

int NavSystem::PathCorners(const NavAgent& agent, Vec3* corners, int max) const {
    const SceneNav* nav = NavOfAgent(agent);
    if (!nav || agent.isStopped || max <= 0) return 0;
    const dtCrowdAgent* ag = nav->crowd->getAgent(agent.crowdIndex_);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->corridor.getPathCount() == 0) return 0;
    float straight[kMaxPath * 3];
    int n = 0;
    nav->query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                 ag->corridor.getPathCount(), straight, nullptr, nullptr, &n,
                                 std::min(max, kMaxPath));
    for (int i = 0; i < n; ++i)
        corners[i] = Vec3(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return n;
}

float NavSystem::RemainingDistance(const NavAgent& agent) const {
    const Vec3 here = agent.transform().position();
    if (agent.crowdIndex_ < 0) return glm::distance(here, agent.destination_);
    SceneNav* nav = nullptr;
    for (auto& s : scenes_)
        if (s->sceneId == agent.sceneId_) nav = s.get();
    if (!nav || !nav->crowd) return glm::distance(here, agent.destination_);
    const dtCrowdAgent* ag = nav->crowd->getAgent(agent.crowdIndex_);

    dtPolyRef path[kMaxPath];
    int npath = 0;
    float end[3];
    const dtPolyRef* along = nullptr;
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !agent.isStopped) {
        along = ag->corridor.getPath();
        npath = ag->corridor.getPathCount();
        dtVcopy(end, ag->corridor.getTarget());
    } else {
        // No live path (stopped, or the request is still being planned): plan one to measure.
        Vec3 onMesh;
        uint64_t endRef = 0;
        if (!FindOnMesh(*nav, agent.destination_, onMesh, endRef))
            return glm::distance(here, agent.destination_);
        dtPolyRef startRef = ag->corridor.getFirstPoly();
        if (!startRef) return glm::distance(here, agent.destination_);
        nav->query->findPath(startRef, static_cast<dtPolyRef>(endRef), ag->npos, V(onMesh),
                             &nav->filter, path, &npath, kMaxPath);
        if (npath == 0) return std::numeric_limits<float>::infinity();
        dtVcopy(end, V(onMesh));
        if (path[npath - 1] != endRef)  // out of reach: measure to the nearest reachable point
            nav->query->closestPointOnPoly(path[npath - 1], V(onMesh), end, nullptr);
        along = path;
    }
    float straight[kMaxPath * 3];
    int nstraight = 0;
    nav->query->findStraightPath(ag->npos, end, along, npath, straight, nullptr, nullptr,
                                 &nstraight, kMaxPath);
    if (nstraight == 0) return dtVdist(ag->npos, end);
    float sum = dtVdist(ag->npos, straight);
    for (int i = 1; i < nstraight; ++i)
        sum += dtVdist(&straight[(i - 1) * 3], &straight[i * 3]);
    return sum;
}

float NavSystem::GoalSpeed(NavAgent& agent, const dtCrowdAgent& ag, float dt) {
    const Vec3 last = agent.lastFrameDestination_;
    agent.lastFrameDestination_ = agent.destination_;
    if (!agent.hasDestination_ || std::isnan(last.x)) return 0.f;
    float away[3];
    dtVsub(away, ag.targetPos, ag.npos);
    away[1] = 0.f;
    const float len = dtVlen(away);
    if (len < 1e-4f) return 0.f;
    const Vec3 moved = agent.destination_ - last;
    const float speed = (moved.x * away[0] + moved.z * away[2]) / (len * dt);
    // A jump faster than the agent can walk is a new destination, not a goal walking away.
    return speed > 0.f && speed <= agent.speed ? speed : 0.f;
}

void NavSystem::OnAfterUpdate(World& world, float dt) {
    if (agents_.empty()) return;
    for (NavAgent* agent : agents_) {
        if (agent->warpPending_ ||
            (agent->crowdIndex_ >= 0 &&
             glm::distance(agent->transform().position(), agent->syncedPosition_) > 1e-3f))
            Warp(*agent);  // moved by something else: take it up where it now is
        if (agent->crowdIndex_ < 0) Join(world, *agent);
        if (agent->crowdIndex_ < 0) continue;
        SceneNav* nav = nullptr;
        for (auto& s : scenes_)
            if (s->sceneId == agent->sceneId_) nav = s.get();
        ApplyStop(*nav, *agent);
        if (agent->requestPending_ && !agent->isStopped) ApplyRequest(*nav, *agent);
        const dtCrowdAgent& ag = *nav->crowd->getAgent(agent->crowdIndex_);
        dtCrowdAgentParams want = ParamsOf(*agent);
        if (dt > 0.f) BrakeTowardTheGoal(ag, *agent, GoalSpeed(*agent, ag, dt), want);
        const dtCrowdAgentParams& have = ag.params;
        if (want.maxSpeed != have.maxSpeed || want.maxAcceleration != have.maxAcceleration ||
            want.radius != have.radius || want.height != have.height ||
            want.updateFlags != have.updateFlags)
            nav->crowd->updateAgentParameters(agent->crowdIndex_, &want);
    }
    if (dt > 0.f)
        for (auto& s : scenes_)
            if (s->crowd && !s->failed) s->crowd->update(dt, nullptr);
    for (NavAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        for (auto& s : scenes_)
            if (s->sceneId == agent->sceneId_) WriteBack(*s, *agent, dt);
    }
}

void NavSystem::OnEndFrame(World& world) {
    // Scenes that went away take their crowds with them.
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(),
                                 [&](const std::unique_ptr<SceneNav>& s) {
                                     return world.FindSceneById(s->sceneId) == nullptr;
                                 }),
                  scenes_.end());
}

}  // namespace waymark

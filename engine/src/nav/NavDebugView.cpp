/*
 * Draws the navigation state as debug lines on each late update: first the meshes, then every
 * registered agent with the path it still has to walk. It only reads from NavSystem, and lifts
 * what it draws by kLift above the floor.
 */
#include "waymark/nav/NavDebugView.h"

#include "waymark/core/Transform.h"
#include "waymark/nav/NavAgent.h"
#include "waymark/nav/NavMesh.h"
#include "waymark/nav/NavSystem.h"
#include "waymark/render/DebugLines.h"
#include "waymark/render/RenderSystem.h"

namespace waymark {

namespace {

constexpr int kMaxCorners = 256;
constexpr float kCornerRadius = 0.12f;
constexpr float kEndRadius = 0.3f;
// A destination this far (across the floor) from where its path ends is out of reach.
constexpr float kReachSlack = 0.25f;

void DrawMesh(const NavMesh& mesh, DebugLines& lines) {
    const Vec3 lift(0.f, NavDebugView::kLift, 0.f);
    const DebugPen fill{NavDebugView::kFill};
    const auto& tris = mesh.debugTriangles();
    // Testing i + 2 keeps an empty list from wrapping the unsigned size and skips an incomplete
    // last triple.
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        lines.Triangle(tris[i] + lift, tris[i + 1] + lift, tris[i + 2] + lift, fill);
    const DebugPen edge{NavDebugView::kEdge, 1.5f};
    const DebugPen border{NavDebugView::kBorder, 2.5f};
    for (const NavMeshEdge& e : mesh.debugEdges())
        lines.Line(e.from + lift, e.to + lift, e.border ? border : edge);
}

void DrawAgent(const NavSystem& nav, const NavAgent& agent, DebugLines& lines) {
    const Vec3 lift(0.f, NavDebugView::kLift, 0.f);
    Vec3 corners[kMaxCorners];
    // Gives 0 for an agent that is stopped, outside the crowd or without a valid path; it then
    // gets just its circle, in the idle colour.
    const int n = nav.PathCorners(agent, corners, kMaxCorners);
    const bool walking = n > 0;
    // Paths and agents on top: a path is worth seeing where a wall stands between it and the eye.
    lines.Circle(agent.transform().position() + lift, math::kUp, std::max(agent.radius, 0.05f),
                 {walking ? NavDebugView::kAgent : NavDebugView::kIdle, 2.f, true});
    if (!walking) return;
    const DebugPen path{NavDebugView::kPath, 3.f, true};
    for (int i = 0; i < n; ++i)
        corners[i] += lift;
    lines.Polyline(std::span<const Vec3>(corners, static_cast<size_t>(n)), path);
    // The first and last corners are left out: the agent and the path's end have circles of their
    // own. A straight walk with two corners draws none here.
    for (int i = 1; i + 1 < n; ++i)
        lines.Circle(corners[i], math::kUp, kCornerRadius, path, 8);
    const Vec3 end = corners[n - 1];
    lines.Circle(end, math::kUp, kEndRadius, path, 16);
    const Vec3 asked = agent.destination();
    // Height is ignored, so a destination hovering over the path's end still counts as reached. An
    // offset of (0.2, 0.1) gives 0.05, under the squared limit of 0.0625; (0.2, 0.2) gives 0.08
    // and is marked.
    const Vec2 off(asked.x - end.x, asked.z - end.z);
    if (glm::dot(off, off) > kReachSlack * kReachSlack) {
        const DebugPen unreachable{NavDebugView::kUnreachable, 2.f, true};
        lines.Line(end, asked + lift, unreachable);
        lines.Circle(asked + lift, math::kUp, kEndRadius, unreachable, 16);
    }
}

}  // namespace

void NavDebugView::OnLateUpdate(World& world) {
    const NavSystem* nav = world.GetSystem<NavSystem>();
    // Leaves before EnsureSystem, so a world without navigation does not get a render system just
    // for this view.
    if (!nav) return;
    Draw(*nav, world.EnsureSystem<RenderSystem>().debugLines());
}

void NavDebugView::Draw(const NavSystem& nav, DebugLines& lines) {
    // mesh(i) is null for a scene whose navigation failed to build; its slot still counts in the
    // index.
    for (size_t i = 0; i < nav.meshCount(); ++i)
        if (const NavMesh* mesh = nav.mesh(i)) DrawMesh(*mesh, lines);
    for (const NavAgent* agent : nav.agents())
        DrawAgent(nav, *agent, lines);
}

}  // namespace waymark

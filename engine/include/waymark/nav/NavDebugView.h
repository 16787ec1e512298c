#pragma once
// The navigation debug view: every frame, after the agents have moved, it draws the navigation
// meshes of the scenes with agents and each agent's path into the render system's debug lines,
// over the scene (`waymark play --show-nav`, `waymark run --show-nav --screenshot ...`). Adding
// it to a world is the switch; a world without it pays nothing.

#include "waymark/core/Math.h"
#include "waymark/core/World.h"

namespace waymark {

class DebugLines;
class NavSystem;

class NavDebugView : public WorldSystem {
public:
    /// Its row in the frame table (core/World.h).
    static constexpr SystemOrder kOrder{SystemPhase::Tools, 0};
    /// The walkable surface, a light translucent blue.
    static constexpr Color kFill{0.15f, 0.65f, 1.f, 0.35f};
    /// Edges between the mesh's polygons.
    static constexpr Color kEdge{0.45f, 0.8f, 1.f, 0.6f};
    /// Where the mesh ends: walls, drops, an agent's radius away from obstacles.
    static constexpr Color kBorder{0.f, 0.35f, 0.95f, 1.f};
    /// An agent's path, from where it stands through each turn to where the path ends.
    static constexpr Color kPath{1.f, 0.85f, 0.f, 1.f};
    /// A walking agent's size, drawn round its feet.
    static constexpr Color kAgent{1.f, 0.5f, 0.f, 1.f};
    /// An agent that is stopped (isStopped) or has no destination.
    static constexpr Color kIdle{0.6f, 0.6f, 0.6f, 1.f};
    /// From where a path ends to a destination it cannot reach.
    static constexpr Color kUnreachable{1.f, 0.15f, 0.1f, 1.f};
    /// How far above the mesh the view draws, so that the floor under it does not hide it.
    static constexpr float kLift = 0.04f;

    void OnLateUpdate(World& world) override;
    /// Draws the meshes and paths of `nav` into `lines` (what each frame does).
    static void Draw(const NavSystem& nav, DebugLines& lines);
};

}  // namespace waymark

#pragma once
// A character that walks the navigation mesh of its scene: give it a destination and it finds a
// path, steers round other agents and moves its object along the path, turning toward where it
// walks. Speeds, turning and size are level data; the mesh is built when the first agent of a
// scene needs it (see NavSystem).

#include <cstdint>

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"

namespace waymark {

class NavSystem;

class NavAgent : public Component {
public:
    /// Top speed along the path, in units per second.
    float speed = 3.5f;
    /// How fast the agent gains or loses speed, in units per second squared.
    float acceleration = 8.f;
    /// How fast the object turns toward where it walks, in degrees per second.
    float angularSpeed = 120.f;
    /// The agent stops this far short of its destination.
    float stoppingDistance = 0.f;
    /// The agent's radius for steering round other agents.
    float radius = 0.5f;
    /// The agent's height.
    float height = 2.f;
    /// True halts the agent on the spot; false lets it move on toward its destination.
    bool isStopped = false;

    /// Asks for a path to `target` (world position). A target off the mesh or out of reach is
    /// reported once and the agent goes as near as it can.
    void SetDestination(Vec3 target);
    /// The destination last asked for (the object's own position before any).
    Vec3 destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }
    /// The distance left along the path to the destination (or to the nearest point that can
    /// be reached); infinity before any destination is given.
    float remainingDistance() const;
    /// Places the agent at `position` at once (snapped to the mesh), keeping its destination.
    void Warp(Vec3 position);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavSystem;
    NavSystem* system_ = nullptr;
    Vec3 destination_{0.f};
    Vec3 requested_{0.f};  // the destination last handed to the crowd
    bool hasDestination_ = false;
    bool requestPending_ = false;  // destination not yet handed to the crowd
    bool warpPending_ = false;
    bool tracedArrival_ = false;   // the trace told of the arrival at tracedGoal_
    Vec3 tracedGoal_{NAN};
    bool appliedStop_ = false;      // isStopped as last applied to the crowd
    int crowdIndex_ = -1;
    uint32_t sceneId_ = 0;
    Vec3 syncedPosition_{0.f};      // where the system last put the object
    Vec3 warnedDestination_{NAN};   // the last destination reported as out of reach
    Vec3 lastFrameDestination_{NAN};  // the destination one frame ago, to see a target walk
};

}  // namespace waymark

#pragma once
// Game time of one world: frame time scaled by the global time scale, game time since start, and
// the fixed physics step accumulated from scaled time.

#include <cstdint>

namespace waymark {

struct Time {
    /// Scaled seconds since the previous frame (the fixed step while fixed updates run).
    float deltaTime = 0.f;
    /// Real seconds since the previous frame.
    float unscaledDeltaTime = 0.f;
    /// Multiplies real frame time into game time; 0 freezes everything that moves by game time.
    float timeScale = 1.f;
    /// Scaled seconds since the world started, as of the current frame.
    double time = 0.0;
    /// Real seconds since the world started.
    double unscaledTime = 0.0;
    /// Seconds of one physics step.
    float fixedDeltaTime = 0.02f;
    /// Game time of the last fixed step.
    double fixedTime = 0.0;
    /// How far game time has gone past the last fixed step, as a fraction of a step (0 to 1):
    /// what interpolated bodies show between two steps.
    float fixedStepFraction = 0.f;
    /// Most fixed steps one frame may run; the remaining backlog is dropped, so a long frame
    /// slows the simulation down instead of stalling the game.
    int maxFixedStepsPerFrame = 8;
    /// Number of the current frame; 0 before the first frame.
    uint64_t frameCount = 0;
    /// True while fixed updates and the physics step run.
    bool inFixedStep = false;
};

}  // namespace waymark

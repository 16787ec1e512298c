#pragma once
// The countdown of the timer components: what their per-frame step reads and writes. It is their
// packed state (core/Component.h), so that a frame counts down thousands of timers by walking a
// dense table of these, touching a timer itself only when it reaches zero.

namespace waymark::game {

struct TimerState {
    float remainingTime = 0.f;
    bool isRunning = false;

    /// Counts a running timer down by `dt`; true when it has reached zero.
    static bool Advance(TimerState& s, float dt) {
        if (!s.isRunning) return false;
        s.remainingTime -= dt;
        return s.remainingTime <= kSlack;
    }
    /// Still due to fire: running and at zero (a list raised before it in the same frame may
    /// have stopped or restarted it).
    static bool Due(const TimerState& s) { return s.isRunning && s.remainingTime <= kSlack; }

    // remainingTime is a float that frame times are taken from one by one; their rounding must
    // not hold the timer back a frame (2 s in steps of 0.02 s would otherwise fire on frame 101).
    static constexpr float kSlack = 1e-5f;
};

}  // namespace waymark::game

#pragma once
// A fixed countdown: once started, raises its list after TimeDelay seconds of game time, then
// stops, ready to time the full delay again. Halts while the time scale is 0.

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class CouldDown : public Component {
public:
    /// Runs the countdown; a running timer simply continues.
    void _StartTimer() { isRunning = true; }
    /// Stops the countdown and puts the full delay back.
    void _ResetTimer();

    void Start() override { remainingTime = TimeDelay; }
    void Tick(float dt);

    // What every frame reads comes first, next to the base (see core/Component.h).
    float remainingTime = 0.f;
    bool isRunning = false;
    float TimeDelay = 0.f;
    EventList customEvent;
};

}  // namespace waymark::game

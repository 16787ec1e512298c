#pragma once
// A countdown with a random delay: each start draws a delay between minTime and maxTime (both
// included) and raises the list once it has passed in game time.

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"
#include "waymark/game/logic/TimerState.h"

namespace waymark::game {

class RandomCountDown : public Component {
public:
    /// Draws a new delay and runs; a running timer starts over with the new delay.
    void _StartTimer();
    /// Stops; the next start draws a fresh delay.
    void _ResetTimer() { countdown().isRunning = false; }

    /// The frame's step once the countdown has reached zero (the batch counts down alone).
    void Tick(float dt);

    /// The countdown, wherever it is held at the time (the reference is good until another
    /// timer starts or stops taking frames).
    TimerState& countdown() { return PackedState(timer); }
    const TimerState& countdown() const { return const_cast<RandomCountDown*>(this)->countdown(); }

    float minTime = 0.f;
    float maxTime = 0.f;
    EventList customEvent;
    /// The countdown's own copy: read and write it through countdown(), as the batch holds it
    /// while the timer is running.
    TimerState timer;
};

}  // namespace waymark::game

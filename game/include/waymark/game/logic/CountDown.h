#pragma once
// A fixed countdown: once started, raises its list after TimeDelay seconds of game time, then
// stops, ready to time the full delay again. Halts while the time scale is 0.

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"
#include "waymark/game/logic/TimerState.h"

namespace waymark::game {

class CouldDown : public Component {
public:
    /// Runs the countdown; a running timer simply continues.
    void _StartTimer() { countdown().isRunning = true; }
    /// Stops the countdown and puts the full delay back.
    void _ResetTimer();

    /// Ready before any list can start it, whatever the order of the objects in the file.
    void Awake() override { countdown().remainingTime = TimeDelay; }
    /// Again for a stopped timer: code that adds the component sets TimeDelay after its Awake.
    void Start() override {
        if (!countdown().isRunning) countdown().remainingTime = TimeDelay;
    }
    /// The frame's step once the countdown has reached zero (the batch counts down alone).
    void Tick(float dt);

    /// The countdown, wherever it is held at the time (the reference is good until another
    /// timer starts or stops taking frames).
    TimerState& countdown() { return PackedState(timer); }
    const TimerState& countdown() const { return const_cast<CouldDown*>(this)->countdown(); }

    float TimeDelay = 0.f;
    EventList customEvent;
    /// The countdown's own copy: read and write it through countdown(), as the batch holds it
    /// while the timer is running.
    TimerState timer;
};

}  // namespace waymark::game

#pragma once
// A countdown with a random delay: each start draws a delay between minTime and maxTime (both
// included) and raises the list once it has passed in game time.

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class RandomCountDown : public Component {
public:
    /// Draws a new delay and runs; a running timer starts over with the new delay.
    void _StartTimer();
    /// Stops; the next start draws a fresh delay.
    void _ResetTimer() { isRunning = false; }

    void Tick(float dt);

    // What every frame reads comes first, next to the base (see core/Component.h).
    float remainingTime = 0.f;
    bool isRunning = false;
    float minTime = 0.f;
    float maxTime = 0.f;
    EventList customEvent;
};

}  // namespace waymark::game

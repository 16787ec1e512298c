#pragma once
// A speed sensor: measures how fast its object moves from frame to frame and raises
// OnMoreThanMaxSpeed when the speed rises above `maxSpeed`, OnLessThanMaxSpeed when it falls
// back below. Silent for its first 0.2 s of game time and while the game is paused.

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class SpeedCheck : public Component {
public:
    void Start() override;
    void Update() override;
    /// Starts the measurements (run once, 0.2 s after the start).
    void arm() { isArmed = true; }

    float maxSpeed = 0.f;
    EventList OnMoreThanMaxSpeed;
    EventList OnLessThanMaxSpeed;
    bool aboveMax = false;
    /// The last measured speed.
    float currentSpeed = 0.f;
    Vec3 lastPosition{0.f};
    bool isArmed = false;
};

}  // namespace waymark::game

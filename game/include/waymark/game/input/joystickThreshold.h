#pragma once
// Measures how far the knob of an on-screen stick is pushed: placed on the stick's centre, it
// reports the knob's distance every frame and the fraction of the way from `minDistance` to
// `maxDistance`. The standalone character controller runs when the fraction passes 0.96 and
// scales its movement by it.

#include "waymark/core/Component.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Ref.h"

namespace waymark::game {

class joystickThreshold : public Component {
public:
    /// Distance at which the fraction is 0.
    float minDistance = 0.f;
    /// Distance at which the fraction reaches 1.
    float maxDistance = 1000.f;
    /// The fraction, within [0, 1]; 0 when maxDistance is not above minDistance.
    float distancePercentage = 0.f;
    /// The knob's distance from this object.
    float distance = 0.f;

    void Update() override;

    // Designer-set, private in level terms.
    Ref<SceneObject> Joystick;

private:
    ConfigErrorOnce unsetKnob_;  // reported once while the knob stays unset
};

}  // namespace waymark::game

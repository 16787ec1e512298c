#pragma once
// Tap rays: a short press on the touch screen casts a ray from the main camera through the
// tapped point, stores its hit in RaycastShoot::HitInfo and tells the hit object's receiver.

#include "waymark/core/Component.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/LayerMask.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class TouchRaycastShoot : public Component {
public:
    void Update() override;

    void SetState(bool value) { isActive = value; }

    float RayRadius = 0.f;
    LayerMask Mask;
    /// Longest press, in seconds, that still counts as a tap.
    float maxTapDuration = 0.2f;
    EventList OnRayShoot;
    /// Game time at which the most recent touch began (one value for all fingers).
    double touchStartTime = 0.0;
    bool isActive = false;

private:
    void Tap(Vec2 screenPoint);
    ConfigErrorOnce noCamera_;
};

}  // namespace waymark::game

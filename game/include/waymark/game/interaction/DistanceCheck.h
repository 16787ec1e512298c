#pragma once
// A distance sensor: every frame measures the distance to `target` and raises onEnterDistance
// when it comes within `distanceThreshold`, onOutOfDistance when it leaves again.

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"

namespace waymark::game {

class DistanceCheck : public Component {
public:
    void Update() override;

    Ref<SceneObject> target;
    float distanceThreshold = 5.f;
    EventList onOutOfDistance;
    EventList onEnterDistance;
    /// The last measured distance.
    float distance = 0.f;
    bool isInside = false;
};

}  // namespace waymark::game

#pragma once
// A shot ray on request: from `shootPoint` straight ahead. Its hit, and every tap ray's, goes
// into the one shared record HitInfo that the tool pickup and the ray-contact placement read.

#include "waymark/core/ClassWide.h"
#include "waymark/core/Component.h"
#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/LayerMask.h"
#include "waymark/events/EventList.h"
#include "waymark/physics/RayHit.h"

namespace waymark::game {

class RaycastShoot : public Component {
public:
    void _ShootRay();

    /// Stores a tap or shot hit and tells the hit object's receiver, if it has one.
    static void Record(const RayHit& hit);

    float RayRadius = 0.f;
    LayerMask Mask;
    Ref<SceneObject> shootPoint;
    EventList OnRayShoot;
    /// The last hit of any shot or tap ray; a miss leaves it in place.
    static inline ClassWide<RayHit> HitInfo{};
};

}  // namespace waymark::game

#pragma once
// A hard-hit sensor on a body: raises OnHit when a collision with a listed tag (or any, for an
// empty list) begins faster than `collisionForceThreshold` units per second.

#include <string>
#include <vector>

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"
#include "waymark/physics/CollisionInfo.h"
#include "waymark/physics/PhysicsListener.h"

namespace waymark::game {

class HitDetection : public Component, public PhysicsListener {
public:
    void OnCollisionEnter(const CollisionInfo& collision) override;

    std::vector<std::string> targetTag;
    float collisionForceThreshold = 10.f;
    EventList OnHit;
};

}  // namespace waymark::game

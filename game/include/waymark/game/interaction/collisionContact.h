#pragma once
// A collision sensor on a body: when a collision with an object of `targetTag` begins, logs the
// first contact point, keeps the collision for the placement actions and raises OnCollision.

#include <string>

#include "waymark/core/Component.h"
#include "waymark/events/EventList.h"
#include "waymark/physics/CollisionInfo.h"
#include "waymark/physics/PhysicsListener.h"

namespace waymark::game {

class collisionContact : public Component, public PhysicsListener {
public:
    void OnCollisionEnter(const CollisionInfo& collision) override;

    std::string targetTag;
    EventList OnCollision;
    /// The last counted collision.
    CollisionInfo _collision;
};

}  // namespace waymark::game

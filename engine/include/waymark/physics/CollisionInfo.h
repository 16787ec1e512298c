#pragma once
// The record of one collision, as handed to OnCollisionEnter of the components of each object
// involved: seen from the receiving object, "other" is the object it hit.

#include <vector>

#include "waymark/core/Math.h"
#include "waymark/core/Ref.h"

namespace waymark {

class Collider;
class SceneObject;

/// One point where two colliders touch.
struct ContactPoint {
    /// World position of the contact.
    Vec3 point{0.f};
    /// Surface normal at the contact, pointing from the other collider toward the receiver.
    Vec3 normal{0.f, 1.f, 0.f};
    /// Distance between the surfaces (negative while they penetrate).
    float separation = 0.f;
};

struct CollisionInfo {
    /// The object that was hit, and its collider.
    Ref<SceneObject> object;
    Ref<Collider> collider;
    /// The receiver's collider.
    Ref<Collider> thisCollider;
    /// The receiver's velocity minus the other's, just before they met (units per second).
    Vec3 relativeVelocity{0.f};
    std::vector<ContactPoint> contacts;
};

}  // namespace waymark

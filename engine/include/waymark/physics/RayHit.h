#pragma once
// The nearest hit of a ray query, written into a record the caller owns.

#include "waymark/core/Math.h"
#include "waymark/core/Ref.h"

namespace waymark {

class Collider;
class SceneObject;

struct RayHit {
    /// World position of the hit.
    Vec3 point{0.f};
    /// Surface normal at the hit, facing the ray's origin side.
    Vec3 normal{0.f};
    /// Distance from the ray's origin to the hit.
    float distance = 0.f;
    /// The collider that was hit; empty before the first hit or once it is destroyed.
    Ref<Collider> collider;

    /// The object that owns the hit collider, or nullptr.
    SceneObject* object() const;
};

}  // namespace waymark

#pragma once
// One Move of a character mover, in named steps: out of anything the capsule was left inside,
// up (the rising part and a step's height), across (collide and slide), down (the falling part
// and the step back down), then a probe for ground under a capsule asked not to fall. Runs on
// Bullet's sweeps against solid colliders; private to the physics module.

#include <cstdint>

#include "BulletUtil.h"
#include "waymark/core/Math.h"

namespace waymark {

class SceneObject;

namespace physics {

/// The mover's settings as one Move reads them.
struct MoverSettings {
    float slopeLimit = 45.f;
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    /// The last Move ended on walkable ground (only a grounded mover steps up ledges).
    bool wasGrounded = false;
};

/// Where a Move ended and what it touched.
struct MoverOutcome {
    Vec3 center{0.f};  // the capsule's centre, world space
    uint32_t flags = 0;
    bool grounded = false;
    Vec3 groundNormal{0.f, 1.f, 0.f};
};

class MoverStep {
public:
    MoverStep(btCollisionWorld& world, btCollisionObject& capsule, const SceneObject* self,
              const MoverSettings& settings);

    /// Moves the capsule centred at `center` by `displacement`. The capsule's collision object
    /// is left placed at the result.
    MoverOutcome Run(Vec3 center, Vec3 displacement);

private:
    struct Hit {
        bool hit = false;
        float fraction = 1.f;  // of the requested motion actually made
        Vec3 normal{0.f};
        Vec3 point{0.f};
    };

    bool Walkable(Vec3 n) const { return n.y >= minUp_ && n.y > 1e-4f; }
    void Place(Vec3 at);
    Hit Sweep(Vec3 from, Vec3 delta) const;
    Hit MoveBy(Vec3& at, Vec3 delta) const;
    bool WalkableBeyondEdge(Vec3 point, Vec3 axis) const;

    Vec3 Depenetrate(Vec3 c);
    /// One try of the motion with `step` of extra rise; false when it must be tried without.
    bool Attempt(Vec3 begin, Vec3 horizontal, float vertical, float step, MoverOutcome& out);
    float Rise(Vec3& c, float rise, uint32_t& flags) const;
    void Slide(Vec3& c, Vec3 horizontal, float bottom, uint32_t& flags) const;
    bool Drop(Vec3& c, float drop, float step, float bottom, MoverOutcome& out) const;
    void ProbeGround(Vec3 c, MoverOutcome& out) const;

    btCollisionWorld& world_;
    btCollisionObject& capsule_;
    const btCapsuleShape& shape_;
    const SceneObject* self_;
    MoverSettings settings_;
    float skin_;
    float minUp_;
};

}  // namespace physics
}  // namespace waymark

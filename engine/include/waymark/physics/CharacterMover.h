#pragma once
// A kinematic capsule moved by displacements (the walking player and characters). Move()
// collides and slides along static and kinematic colliders and bodies, stands on slopes up to
// `slopeLimit`, steps up ledges no higher than `stepOffset`, and keeps `skinWidth` between
// itself and what it touches. It is a collider too: rays hit it and it enters triggers. It never
// collides with other colliders on its own object, and the capsule stays upright.

#include <cstdint>

#include "waymark/physics/Collider.h"

class btConvexShape;

namespace waymark {

/// Which sides of the capsule touched something during the last Move (bit set).
enum class MoverHit : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };

class CharacterMover : public Collider {
public:
    // Designer fields.
    Vec3 center{0.f};
    float radius = 0.5f;
    /// Full height including the rounded ends.
    float height = 2.f;
    /// Steepest walkable ground, in degrees.
    float slopeLimit = 45.f;
    /// Highest ledge it steps up onto.
    float stepOffset = 0.3f;
    /// Gap kept between the capsule and what it touches.
    float skinWidth = 0.08f;

    void SetCenter(Vec3 c);
    void SetRadius(float r);
    void SetHeight(float h);

    /// Moves by `displacement` (world units) with collision; returns the sides that touched.
    uint32_t Move(Vec3 displacement);
    /// The displacement actually made in the last Move, divided by that frame's time.
    Vec3 velocity() const { return velocity_; }
    /// True when the last Move ended standing on walkable ground.
    bool isGrounded() const { return grounded_; }
    uint32_t collisionFlags() const { return flags_; }
    /// Normal of the ground under the capsule after the last Move (up when none was found).
    Vec3 groundNormal() const { return groundNormal_; }

protected:
    btCollisionShape* CreateShape(Vec3 scale, Vec3& offset) const override;
    ShapeKey Key() const override { return {center.x, center.y, center.z, radius, height}; }
    bool upright() const override { return true; }
    bool mobile() const override { return true; }
    Vec3 ownVelocity() const override { return velocity_; }

private:
    friend class PhysicsWorld;
    Vec3 velocity_{0.f};
    Vec3 groundNormal_{0.f, 1.f, 0.f};
    bool grounded_ = false;
    uint32_t flags_ = 0;
};

}  // namespace waymark

/*
 * Gives a walking character its capsule and passes its requested displacements to the physics
 * world. Move turns away input that can't be simulated, then hands the sweep and slide work to
 * PhysicsWorld and keeps the flags that come back. The size setters only store and mark; the
 * capsule itself comes from CreateShape.
 */
#include "waymark/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include "BulletUtil.h"
#include "ShapeChecks.h"
#include "waymark/physics/PhysicsWorld.h"

namespace waymark {

WAYMARK_COMPONENT(CharacterMover, "CharacterMover") {
    type.Summary(
        "The kinematic capsule mover of a walking character: moved by a displacement with "
        "collision, sliding along walls.");
    type.Field<&CharacterMover::center>("center").Doc(
        "The capsule's centre in the object's local frame.");
    type.Field<&CharacterMover::radius>("radius").Min(0).Doc("The capsule's radius.");
    type.Field<&CharacterMover::height>("height").Min(0).Doc(
        "The capsule's full height, both rounded ends included.");
    type.Field<&CharacterMover::slopeLimit>("slopeLimit").Range(0, 90)
        .Doc("The steepest slope in degrees the mover walks up.");
    type.Field<&CharacterMover::stepOffset>("stepOffset").Min(0)
        .Doc("The highest step the mover climbs without jumping.");
    type.Field<&CharacterMover::skinWidth>("skinWidth").Min(0)
        .Doc("The gap kept between the capsule and what it touches.");
}

void CharacterMover::SetCenter(Vec3 c) {
    center = c;
    MarkShapeChanged();
}

void CharacterMover::SetRadius(float r) {
    radius = r;
    MarkShapeChanged();
}

void CharacterMover::SetHeight(float h) {
    height = h;
    MarkShapeChanged();
}

uint32_t CharacterMover::Move(Vec3 displacement) {
    // Tested before anything else, because a NaN or infinite component would spread into the
    // mover's position. Such a call returns 0 and moves nothing.
    if (!std::isfinite(displacement.x) || !std::isfinite(displacement.y) ||
        !std::isfinite(displacement.z)) {
        physics::ShapeError(*this, "Move", "needs a finite displacement");
        return 0;
    }
    PhysicsWorld& physics = PhysicsWorld::Of(world());
    if (!inWorld()) {
        velocity_ = Vec3(0.f);
        return 0;
    }
    return flags_ = physics.MoveMover(*this, displacement);
}

// The object's scale is ignored, for the radius and height as well as the offset, so scaling a
// character leaves its capsule the same size.
btCollisionShape* CharacterMover::CreateShape(Vec3 /*scale*/, Vec3& offset) const {
    const float r = physics::CheckedLength(*this, "radius", radius, 0.5f);
    const float h = physics::CheckedLength(*this, "height", height, 2.f);
    offset = physics::CheckedCenter(*this, center);
    // The height given to Bullet is the straight part only: height 2 and radius 0.5 leave 1. With
    // radius 1.5 the result would be -1, so it is held at 0 and the capsule becomes a sphere.
    return new btCapsuleShape(std::max(r, 1e-3f), std::max(0.f, h - 2.f * r));
}

}  // namespace waymark

#include "waymark/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include "BulletUtil.h"
#include "ShapeChecks.h"
#include "waymark/physics/PhysicsWorld.h"

namespace waymark {

WAYMARK_COMPONENT(CharacterMover, "CharacterMover") {
    type.Field<&CharacterMover::center>("center");
    type.Field<&CharacterMover::radius>("radius");
    type.Field<&CharacterMover::height>("height");
    type.Field<&CharacterMover::slopeLimit>("slopeLimit");
    type.Field<&CharacterMover::stepOffset>("stepOffset");
    type.Field<&CharacterMover::skinWidth>("skinWidth");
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

btCollisionShape* CharacterMover::CreateShape(Vec3 /*scale*/, Vec3& offset) const {
    const float r = physics::CheckedLength(*this, "radius", radius, 0.5f);
    const float h = physics::CheckedLength(*this, "height", height, 2.f);
    offset = physics::CheckedCenter(*this, center);
    return new btCapsuleShape(std::max(r, 1e-3f), std::max(0.f, h - 2.f * r));
}

}  // namespace waymark

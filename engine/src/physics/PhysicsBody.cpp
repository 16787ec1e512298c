/*
 * Keeps a body's settings and passes velocities, impulses and forces to the Bullet rigid body that
 * PhysicsWorld builds for it in a later rebuild. Until then body_ is null: a linear velocity is
 * parked in pendingVelocity_, while spin, impulses and forces are dropped. Setters write the field
 * first, because ApplySettings reads the fields to update the rigid body.
 */
#include "waymark/physics/PhysicsBody.h"

#include "BulletUtil.h"
#include "waymark/physics/PhysicsWorld.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

using physics::ToBt;
using physics::ToVec;

WAYMARK_COMPONENT(PhysicsBody, "PhysicsBody") {
    type.Summary(
        "Makes its object's box, sphere and capsule colliders fall, roll and get pushed, simulated "
        "every physics step.");
    type.Field<&PhysicsBody::mass>("mass").Above(0).Doc("Mass; must be above 0.");
    type.Field<&PhysicsBody::drag>("drag").Min(0).Doc(
        "How fast the body's speed dies away, per second.");
    type.Field<&PhysicsBody::angularDrag>("angularDrag").Min(0)
        .Doc("How fast the body's spin dies away, per second.");
    type.Field<&PhysicsBody::useGravity>("useGravity").Doc("Whether gravity pulls the body.");
    type.Field<&PhysicsBody::isKinematic>("isKinematic")
        .Doc(
            "Moved only by its transform, never by the simulation; it still pushes simulated "
            "bodies.");
    type.Field<&PhysicsBody::freezeRotation>("freezeRotation")
        .Doc("Collisions and pushes never turn the body.");
    type.Field<&PhysicsBody::interpolate>("interpolate")
        .Doc("Smooths the shown motion between physics steps; the simulation is unchanged.");
}

PhysicsBody::~PhysicsBody() {
    // RemoveBody clears physics_, so a body already disabled is not removed a second time.
    if (physics_) physics_->RemoveBody(*this);
}

void PhysicsBody::OnEnable() {
    // With no remembered position, the next step gives zero kinematic velocity instead of counting
    // a move made while disabled.
    hasStepPosition_ = false;
    hasStepPoses_ = false;
    PhysicsWorld::Of(world()).AddBody(*this);
}

void PhysicsBody::OnDisable() {
    if (physics_) {
        // Read before RemoveBody, which deletes body_; BuildBody hands the value to the next rigid
        // body unless that one is kinematic.
        pendingVelocity_ = velocity();
        hasPendingVelocity_ = true;
        physics_->RemoveBody(*this);
    }
}

void PhysicsBody::SetMass(float m) {
    mass = m;
    // A mass that is not positive and finite stays in the field but is simulated as 1.
    ApplySettings();
}

void PhysicsBody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    hasStepPosition_ = false;
    ApplySettings();
}

void PhysicsBody::SetUseGravity(bool gravity) {
    useGravity = gravity;
    ApplySettings();
}

void PhysicsBody::SetFreezeRotation(bool freeze) {
    freezeRotation = freeze;
    ApplySettings();
}

Vec3 PhysicsBody::velocity() const {
    if (!body_) return hasPendingVelocity_ ? pendingVelocity_ : Vec3(0.f);
    if (isKinematic) return kinematicVelocity_;
    return ToVec(body_->getLinearVelocity());
}

void PhysicsBody::SetVelocity(Vec3 v) {
    if (!body_) {
        pendingVelocity_ = v;
        hasPendingVelocity_ = true;
        return;
    }
    if (isKinematic) return;  // a kinematic body moves only with its transform
    body_->setLinearVelocity(ToBt(v));
    body_->activate(true);
}

Vec3 PhysicsBody::angularVelocity() const {
    if (!body_) return Vec3(0.f);
    return ToVec(body_->getAngularVelocity()) * math::kRadToDeg;
}

void PhysicsBody::SetAngularVelocity(Vec3 degreesPerSecond) {
    if (!body_ || isKinematic || freezeRotation) return;
    body_->setAngularVelocity(ToBt(degreesPerSecond * math::kDegToRad));
    body_->activate(true);
}

void PhysicsBody::AddImpulse(Vec3 impulse) {
    if (!body_ || isKinematic) return;
    body_->applyCentralImpulse(ToBt(impulse));
    body_->activate(true);
}

void PhysicsBody::AddImpulseAtPosition(Vec3 impulse, Vec3 worldPoint) {
    if (!body_ || isKinematic) return;
    // Bullet wants the offset from the centre of mass: for a body at (0, 2, 0), the world point
    // (1, 2, 0) gives (1, 0, 0).
    const Vec3 arm = worldPoint - ToVec(body_->getCenterOfMassPosition());
    body_->applyImpulse(ToBt(impulse), ToBt(arm));
    body_->activate(true);
}

void PhysicsBody::AddForce(Vec3 force) {
    if (!body_ || isKinematic) return;
    // Bullet sums forces and clears them after the step, so a steady push needs a call before each
    // step.
    body_->applyCentralForce(ToBt(force));
    body_->activate(true);
}

}  // namespace waymark

#pragma once
// A rigid body simulated every physics step. Its shape is made of the non-trigger convex
// colliders on its own object. The object's transform follows the body after each step, and a
// transform moved by code moves the body. A kinematic body is not moved by the simulation: it
// follows its transform and pushes the bodies it meets.
//
// With `interpolate` on, the transform shown between two physics steps is blended from the
// placements of the last two steps, so per-frame readers (cameras, speed sensors) see smooth
// motion when frames and steps differ; the simulation itself is the same either way.

#include <vector>

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"

class btRigidBody;
class btCompoundShape;

namespace waymark {

class Collider;
class PhysicsWorld;

class PhysicsBody : public Component {
public:
    ~PhysicsBody() override;

    // Designer fields; edits take effect at the next physics step (the setters apply at once).
    float mass = 1.f;
    /// Linear and angular damping, per second.
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    /// Locks rotation: collisions and impulses never turn the body.
    bool freezeRotation = false;
    /// Shows the body between physics steps blended from its last two step placements (one
    /// step behind the simulation) instead of moving it only on steps. No effect on kinematic
    /// bodies, which go where their transform is put.
    bool interpolate = false;

    void SetMass(float m);
    void SetKinematic(bool kinematic);
    void SetUseGravity(bool gravity);
    void SetFreezeRotation(bool freeze);

    /// Linear velocity in units per second. For a kinematic body, its motion over the last step.
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    /// Angular velocity in degrees per second about each world axis.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 degreesPerSecond);
    /// An instantaneous change of momentum at the centre: velocity changes by impulse / mass.
    void AddImpulse(Vec3 impulse);
    /// An instantaneous impulse at a world point (turns the body unless rotation is locked).
    void AddImpulseAtPosition(Vec3 impulse, Vec3 worldPoint);
    /// A force applied through the next physics step.
    void AddForce(Vec3 force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    struct Applied {
        float mass = -1.f, drag = -1.f, angularDrag = -1.f;
        bool useGravity = false, isKinematic = false, freezeRotation = false;
        /// Field by field, NaN equal to itself (a bad value is reported once, not every step).
        bool SameAs(const Applied& o) const {
            auto same = [](float x, float y) { return x == y || (x != x && y != y); };
            return same(mass, o.mass) && same(drag, o.drag) && same(angularDrag, o.angularDrag) &&
                   useGravity == o.useGravity && isKinematic == o.isKinematic &&
                   freezeRotation == o.freezeRotation;
        }
    };
    Applied Wanted() const {
        return {mass, drag, angularDrag, useGravity, isKinematic, freezeRotation};
    }
    void ApplySettings();

    PhysicsWorld* physics_ = nullptr;
    btRigidBody* body_ = nullptr;          // owned
    btCompoundShape* compound_ = nullptr;  // owned; child shapes belong to the colliders
    std::vector<Collider*> colliders_;     // in compound child order
    Applied applied_;
    Mat4 syncedWorld_{0.f};
    Vec3 syncedScale_{0.f};
    Vec3 preStepVelocity_{0.f};  // velocity as the step began, for collision reports
    Vec3 kinematicVelocity_{0.f};
    Vec3 stepPosition_{0.f};  // placement at the last physics step
    bool hasStepPosition_ = false;
    // Interpolation: the placements before and after the last step, and the transform it showed.
    Vec3 fromPosition_{0.f}, toPosition_{0.f};
    Quat fromRotation_{1.f, 0.f, 0.f, 0.f}, toRotation_{1.f, 0.f, 0.f, 0.f};
    Mat4 shownWorld_{0.f};
    bool hasStepPoses_ = false;
    Vec3 pendingVelocity_{0.f};  // set before the body exists
    bool hasPendingVelocity_ = false;
    bool dirty_ = false;
    uint32_t slot_ = UINT32_MAX;
};

}  // namespace waymark

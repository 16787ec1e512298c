#pragma once
// Implemented by components that hear their object's trigger and collision callbacks. After
// each fixed step, every enabled component of both objects that implements it is called.

namespace waymark {

class Collider;
struct CollisionInfo;

class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;
    /// A collider of another object started to overlap a trigger of this one (or the reverse).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    /// That overlap ended (also when one side was disabled or destroyed).
    virtual void OnTriggerExit(Collider& /*other*/) {}
    /// This object's collider began touching another object's solid collider.
    virtual void OnCollisionEnter(const CollisionInfo& /*collision*/) {}
};

}  // namespace waymark

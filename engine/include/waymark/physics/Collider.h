#pragma once
// Base of the collider components: a shape on a scene object that rays, overlaps, bodies and
// movers collide with. The object's layer is the collider's layer. A collider on an object with
// a PhysicsBody becomes part of that body; without one it is static level geometry that follows
// its transform when code moves it. A trigger collider reports bodies entering and leaving it
// instead of stopping them.

#include <array>
#include <cstdint>
#include <vector>

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"

class btCollisionShape;
class btCollisionObject;

namespace waymark {

class PhysicsBody;
class PhysicsWorld;

class Collider : public Component {
public:
    ~Collider() override;

    /// Designer field: reports overlaps instead of colliding.
    bool isTrigger = false;

    /// Switches the trigger flag; takes effect at once.
    void SetTrigger(bool trigger);
    /// The body this collider belongs to, if any.
    PhysicsBody* attachedBody() const { return body_; }
    /// True while the collider takes part in the simulation and in queries.
    bool inWorld() const { return physics_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    /// The shape's parameters, compared at each physics sync to notice direct field edits.
    using ShapeKey = std::array<float, 8>;

protected:
    /// Asks the physics world to rebuild this collider's shape at its next sync.
    void MarkShapeChanged();
    /// Creates the collision shape for an object of world scale `scale`, and its offset from
    /// the object's origin (in the object's scaled local frame). Null when the shape is unusable
    /// (the reason is logged).
    virtual btCollisionShape* CreateShape(Vec3 scale, Vec3& offset) const = 0;
    virtual ShapeKey Key() const = 0;
    /// Convex shapes can belong to a moving body; meshes and planes are static only.
    virtual bool convex() const { return true; }
    /// Keeps the shape upright whatever the object's rotation (the character mover).
    virtual bool upright() const { return false; }
    /// Takes part in trigger overlaps as a moving collider (the character mover).
    virtual bool mobile() const { return false; }
    /// Velocity reported to collisions and contacts when not part of a body.
    virtual Vec3 ownVelocity() const { return Vec3(0.f); }

private:
    friend class PhysicsWorld;

    PhysicsWorld* physics_ = nullptr;          // set while registered
    btCollisionShape* shape_ = nullptr;        // owned; built by the physics world
    btCollisionObject* standalone_ = nullptr;  // owned; null when part of a body
    PhysicsBody* body_ = nullptr;
    Vec3 offset_{0.f};
    Mat4 syncedWorld_{0.f};
    Vec3 syncedScale_{0.f};
    ShapeKey syncedKey_{};
    bool syncedTrigger_ = false;
    bool dirty_ = false;  // queued for a rebuild
    uint32_t slot_ = UINT32_MAX;
};

}  // namespace waymark

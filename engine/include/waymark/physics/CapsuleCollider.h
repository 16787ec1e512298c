#pragma once
// An upright capsule collider (the player's body): `height` is the full height including both
// rounded ends; a height below twice the radius makes a sphere. Resizable while running
// (crouching) through the setters.

#include "waymark/physics/Collider.h"

namespace waymark {

class CapsuleCollider : public Collider {
public:
    Vec3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;

    void SetCenter(Vec3 c);
    void SetRadius(float r);
    void SetHeight(float h);

protected:
    btCollisionShape* CreateShape(Vec3 scale, Vec3& offset) const override;
    ShapeKey Key() const override { return {center.x, center.y, center.z, radius, height}; }
};

}  // namespace waymark

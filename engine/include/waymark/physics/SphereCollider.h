#pragma once
// A sphere collider; the radius is scaled by the largest axis of the object's world scale.

#include "waymark/physics/Collider.h"

namespace waymark {

class SphereCollider : public Collider {
public:
    Vec3 center{0.f};
    float radius = 0.5f;

    void SetCenter(Vec3 c);
    void SetRadius(float r);

protected:
    btCollisionShape* CreateShape(Vec3 scale, Vec3& offset) const override;
    ShapeKey Key() const override { return {center.x, center.y, center.z, radius}; }
};

}  // namespace waymark

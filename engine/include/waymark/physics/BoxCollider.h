#pragma once
// A box collider, axis-aligned with its object; `size` is scaled by the object's world scale.

#include "waymark/physics/Collider.h"

namespace waymark {

class BoxCollider : public Collider {
public:
    Vec3 center{0.f};
    Vec3 size{1.f};

    void SetCenter(Vec3 c);
    void SetSize(Vec3 s);

protected:
    btCollisionShape* CreateShape(Vec3 scale, Vec3& offset) const override;
    ShapeKey Key() const override { return {center.x, center.y, center.z, size.x, size.y, size.z}; }
};

}  // namespace waymark

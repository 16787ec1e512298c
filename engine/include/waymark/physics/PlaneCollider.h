#pragma once
// A flat rectangle of level geometry through the object's origin, facing the object's up axis:
// `size` is its extent along the object's x and z. Static only, like a mesh.

#include "waymark/physics/Collider.h"

namespace waymark {

class PlaneCollider : public Collider {
public:
    Vec2 size{10.f, 10.f};

    void SetSize(Vec2 s);

protected:
    btCollisionShape* CreateShape(Vec3 scale, Vec3& offset) const override;
    ShapeKey Key() const override { return {size.x, size.y}; }
    bool convex() const override { return false; }
};

}  // namespace waymark

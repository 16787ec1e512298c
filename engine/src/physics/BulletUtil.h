#pragma once
// Conversions between the engine's maths and Bullet's, and the tags the physics world puts on
// Bullet's collision objects. Private to the physics module.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"

namespace waymark::physics {

inline btVector3 ToBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 ToVec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// What a Bullet collision object stands for (its user index); its user pointer is the
// Component (Collider or PhysicsBody) that owns it.
inline constexpr int kStandaloneCollider = 1;
inline constexpr int kBodyObject = 2;

// Bits of the user index 2: how the object takes part in pair finding.
inline constexpr int kMobile = 1;   // a mover, a kinematic body or a trigger carried by a body
inline constexpr int kDynamic = 2;  // a simulated body

inline Component* OwnerOf(const btCollisionObject* o) {
    return static_cast<Component*>(o->getUserPointer());
}

}  // namespace waymark::physics

#pragma once
// Vector and rotation maths on glm with the engine's conventions: Y up, +Z forward, +X right,
// angles in degrees at every interface, Euler angles composed Z first, then X, then Y. A positive
// yaw turns right and a positive pitch tips the view down; glm's Hamilton products apply as is.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace waymark {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// An RGBA colour with components in [0, 1].
struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    friend bool operator==(const Color&, const Color&) = default;
};

/// A half-line from `origin` along `direction` (normalised by whoever builds it).
struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};
    Vec3 At(float distance) const { return origin + direction * distance; }
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.f;
inline constexpr float kRadToDeg = 180.f / kPi;

inline constexpr Vec3 kForward{0.f, 0.f, 1.f};
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};
inline constexpr Vec3 kUp{0.f, 1.f, 0.f};

inline Quat Identity() {
    return Quat(1.f, 0.f, 0.f, 0.f);
}

/// Rotation of `degrees` about `axis` (need not be normalised; a zero axis gives identity).
Quat AngleAxis(float degrees, Vec3 axis);

/// Rotation from Euler angles in degrees (x = pitch, y = yaw, z = roll), applied Z, then X, then Y.
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3(x, y, z));
}

/// Euler angles in degrees, each in [0, 360), that Euler() turns back into `q`.
Vec3 EulerAngles(Quat q);

/// Rotation whose forward is `forward` and whose up is as close to `up` as possible; identity
/// for a zero forward.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

/// Normalised linear interpolation of rotations, taking the short way round.
Quat Lerp(Quat a, Quat b, float t);
/// Spherical interpolation of rotations, taking the short way round.
Quat Slerp(Quat a, Quat b, float t);
/// Angle in degrees between two rotations.
float Angle(Quat a, Quat b);
/// Turns `from` toward `to` by at most `maxDegrees`.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

/// Wraps an angle in degrees into [0, 360).
float WrapAngle360(float degrees);
/// Wraps an angle in degrees into (-180, 180].
float WrapAngle180(float degrees);

inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
/// Moves `current` toward `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
/// Component-wise approximate equality, for tests and comparisons of derived values.
bool Approx(Vec3 a, Vec3 b, float eps = 1e-4f);
/// True when two rotations turn vectors the same way (q and -q are the same rotation).
bool Approx(Quat a, Quat b, float eps = 1e-4f);

/// Builds a translation-rotation-scale matrix. Inline: a transform's world matrix starts here
/// whenever it is worked out, for every node of a posed model each frame.
inline Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.f);
    return m;
}

}  // namespace math
}  // namespace waymark

#include "waymark/core/Math.h"

#include <cmath>

namespace waymark::math {

Quat AngleAxis(float degrees, Vec3 axis) {
    float len = glm::length(axis);
    if (len < 1e-8f) return Identity();
    return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat Euler(Vec3 d) {
    // Z first, then X, then Y: q = qy * qx * qz.
    Quat qx = glm::angleAxis(d.x * kDegToRad, kRight);
    Quat qy = glm::angleAxis(d.y * kDegToRad, kUp);
    Quat qz = glm::angleAxis(d.z * kDegToRad, kForward);
    return qy * qx * qz;
}

float WrapAngle360(float degrees) {
    float r = std::fmod(degrees, 360.f);
    if (r < 0.f) r += 360.f;
    if (r >= 360.f) r -= 360.f;  // fmod of a tiny negative can round up to 360
    return r;
}

float WrapAngle180(float degrees) {
    float r = WrapAngle360(degrees);
    return r > 180.f ? r - 360.f : r;
}

Vec3 EulerAngles(Quat q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float r12 = m[2][1];  // row 1, column 2 = -sin(x)
    float sx = Clamp(-r12, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);  // r02 = sy cx, r22 = cy cx
        z = std::atan2(m[0][1], m[1][1]);  // r10 = cx sz, r11 = cx cz
    } else {
        // Looking straight up or down: roll and yaw turn about the same axis; put it all in yaw.
        z = 0.f;
        y = std::atan2(-m[0][2], m[0][0]);  // r20 = -sy, r00 = cy
    }
    return Vec3(WrapAngle360(x * kRadToDeg), WrapAngle360(y * kRadToDeg),
                WrapAngle360(z * kRadToDeg));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    float len = glm::length(forward);
    if (len < 1e-8f) return Identity();
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Up parallel to forward: pick any perpendicular right.
        r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: where X, Y and Z go
    return glm::normalize(glm::quat_cast(m));
}

Quat Lerp(Quat a, Quat b, float t) {
    if (glm::dot(a, b) < 0.f) b = -b;
    Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
           a.z + (b.z - a.z) * t);
    return glm::normalize(q);
}

Quat Slerp(Quat a, Quat b, float t) {
    if (glm::dot(a, b) < 0.f) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

float Angle(Quat a, Quat b) {
    float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2.f * std::acos(Clamp(d, 0.f, 1.f)) * kRadToDeg;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= 1e-6f) return to;
    return Slerp(from, to, Clamp01(maxDegrees / angle));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

bool Approx(Vec3 a, Vec3 b, float eps) {
    return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps && std::abs(a.z - b.z) <= eps;
}

bool Approx(Quat a, Quat b, float eps) {
    return std::abs(glm::dot(a, b)) >= 1.f - eps;
}

}  // namespace waymark::math

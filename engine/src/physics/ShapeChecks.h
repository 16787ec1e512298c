#pragma once
// Checks of collider sizes shared by the shape builders: one error line naming the component,
// its object and the field, and a usable value to go on with.

#include <cmath>
#include <string>

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/physics/Collider.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::physics {

inline void ShapeError(const Collider& c, const char* field, const std::string& problem) {
    Log::Error(ConfigErrorText(c, field, problem));
}

/// A length that must be a finite number of at least 0; others become `fallback`.
inline float CheckedLength(const Collider& c, const char* field, float v, float fallback) {
    if (std::isfinite(v) && v >= 0.f) return v;
    ShapeError(c, field, "must be a number of at least 0 (got " + std::to_string(v) + ")");
    return std::isfinite(v) ? std::fabs(v) : fallback;
}

inline Vec3 CheckedSize(const Collider& c, const char* field, Vec3 v, Vec3 fallback) {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && v.x >= 0.f &&
        v.y >= 0.f && v.z >= 0.f)
        return v;
    ShapeError(c, field, "must have finite parts of at least 0");
    auto fix = [](float x, float f) { return std::isfinite(x) ? std::fabs(x) : f; };
    return Vec3(fix(v.x, fallback.x), fix(v.y, fallback.y), fix(v.z, fallback.z));
}

inline Vec3 CheckedCenter(const Collider& c, Vec3 v) {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return v;
    ShapeError(c, "center", "must be finite");
    return Vec3(0.f);
}

inline float MaxAbs(Vec3 s) {
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

}  // namespace waymark::physics

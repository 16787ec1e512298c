#pragma once
// One entry of a camera shake: the ID that selects it, a curve of degrees over curve time, and
// the local axis of the shake pivot it turns about.

#include <cstdint>

#include "waymark/anim/KeyCurve.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

/// The pivot's local axis a shake entry turns about.
enum class ShakeAxis : int32_t { X = 0, Y = 1, Z = 2 };
WAYMARK_ENUM_NAMES(ShakeAxis, {"X", 0}, {"Y", 1}, {"Z", 2})

struct ShakeProperties {
    /// Shake(id) plays every entry with this ID.
    int32_t shakeID = 0;
    /// Shake value over curve time; times `intensity` it is an angle in degrees.
    KeyCurve shakeIntensityCurve;
    float intensity = 1.f;
    /// Curve time runs this many times as fast as game time.
    float speed = 1.f;
    ShakeAxis axis = ShakeAxis::X;
};

}  // namespace waymark::game

#pragma once
// One head bob entry: a curve that drives one local axis of the bob node's position or
// rotation while its state holds.

#include <cstdint>

#include "waymark/anim/KeyCurve.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

/// Whether a head bob entry turns the bob node or moves it.
enum class CurveTarget : int32_t { Rotation = 0, Position = 1 };
WAYMARK_ENUM_NAMES(CurveTarget, {"Rotation", 0}, {"Position", 1})

/// The bob node's local axis a head bob entry drives.
enum class CurveAxis : int32_t { X = 0, Y = 1, Z = 2 };
WAYMARK_ENUM_NAMES(CurveAxis, {"X", 0}, {"Y", 1}, {"Z", 2})

struct CurveProp {
    /// Bob value over curve time.
    KeyCurve curve;
    CurveTarget SelectedTransform = CurveTarget::Rotation;
    CurveAxis SelectedAxis = CurveAxis::X;
    /// Curve time runs this many times as fast as the bob timer.
    float bobbingSpeed = 1.f;
    /// Multiplies the curve's value.
    float bobbingAmount = 0.1f;

    float BobbingSpeed() const { return bobbingSpeed; }
    float BobbingAmount() const { return bobbingAmount; }
};

}  // namespace waymark::game

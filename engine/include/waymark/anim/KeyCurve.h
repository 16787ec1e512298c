#pragma once
// A designer-authored curve from time to value: keys with in and out tangents, joined by cubic
// Hermite segments, with a wrap mode before the first key and after the last. Written in level
// data as a struct value (see docs/animation.md):
//
//     {"keys": [{"time": 0, "value": 0, "outTangent": 4}, {"time": 0.5, "value": 1}],
//      "preWrapMode": "Clamp", "postWrapMode": "PingPong"}

#include <cstdint>
#include <vector>

#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

/// What a curve does outside its keys: hold the end key's value, repeat the keys, or run them
/// back and forth.
enum class WrapMode : uint8_t { Clamp, Loop, PingPong };
WAYMARK_ENUM_NAMES(WrapMode, {"Clamp", 0}, {"Loop", 1}, {"PingPong", 2})

/// One key: the curve passes through `value` at `time`; the tangents are slopes (value per
/// second) arriving at and leaving the key.
struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
};

struct KeyCurve {
    /// Keys in increasing time order.
    std::vector<Keyframe> keys;
    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    /// The value at time `t`; 0 without keys, the key's value with one key.
    float Evaluate(float t) const;
    /// Number of keys.
    size_t keyCount() const { return keys.size(); }
    /// Time of the last key; 0 without keys.
    float lastKeyTime() const { return keys.empty() ? 0.f : keys.back().time; }
    /// Time of the first key; 0 without keys.
    float firstKeyTime() const { return keys.empty() ? 0.f : keys.front().time; }
};

}  // namespace waymark

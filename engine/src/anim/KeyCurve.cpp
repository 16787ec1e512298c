/*
 * Reads a value from a curve of timed keys and registers Keyframe and KeyCurve with their field
 * docs. Evaluate brings a time outside the keys back into their range through Wrap, using the mode
 * of the side it lies on, then finds the two keys around it and joins them with a cubic Hermite
 * polynomial. The search needs the keys sorted by time.
 */
#include "waymark/anim/KeyCurve.h"

#include <algorithm>
#include <cmath>

namespace waymark {

namespace {

// Brings `t` into [t0, t1] by repeating (loop) or reflecting (ping-pong) the span.
float Wrap(float t, float t0, float t1, WrapMode mode) {
    const float span = t1 - t0;
    // The negated comparison also catches a NaN span. A span of zero is clamped because fmod by
    // zero gives NaN.
    if (mode == WrapMode::Clamp || !(span > 0.f)) return std::clamp(t, t0, t1);
    if (mode == WrapMode::Loop) {
        float r = std::fmod(t - t0, span);
        // fmod keeps the sign of its first operand: with keys from 1 to 3, t = 0.5 gives -0.5,
        // then 1.5, so the result is 2.5.
        if (r < 0.f) r += span;
        return t0 + r;
    }
    float r = std::fmod(t - t0, 2.f * span);
    if (r < 0.f) r += 2.f * span;
    // With keys from 1 to 3 and t = 4, r is 3, past the span of 2, so it is reflected to 1 and the
    // result is 2.
    return t0 + (r <= span ? r : 2.f * span - r);
}

}  // namespace

float KeyCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.f;
    if (keys.size() == 1) return keys[0].value;
    const float t0 = keys.front().time;
    const float t1 = keys.back().time;
    if (std::isnan(t)) return keys.front().value;
    if (t < t0)
        t = Wrap(t, t0, t1, preWrapMode);
    else if (t > t1)
        t = Wrap(t, t0, t1, postWrapMode);

    // The segment whose end key is the first one later than t.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Keyframe& k) { return v < k.time; });
    if (it == keys.end()) return keys.back().value;
    if (it == keys.begin()) return keys.front().value;
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    const float dt = b.time - a.time;
    if (!(dt > 0.f)) return b.value;
    // An infinite tangent makes the segment a step that holds the earlier key's value.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // At s = 0.5 the four weights are 0.5, 0.125, 0.5 and -0.125. The tangents are slopes per
    // second, so dt scales them to the length of the segment.
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

WAYMARK_STRUCT(Keyframe, "Keyframe") {
    type.Field<&Keyframe::time>("time").Doc("Seconds of curve time at which the key sits.");
    type.Field<&Keyframe::value>("value").Doc("The curve's value at the key.");
    type.Field<&Keyframe::inTangent>("inTangent").Doc("Slope (value per second) arriving at the key.");
    type.Field<&Keyframe::outTangent>("outTangent").Doc("Slope (value per second) leaving the key.");
}

WAYMARK_STRUCT(KeyCurve, "KeyCurve") {
    type.Field<&KeyCurve::keys>("keys").Doc("The keys, in increasing time order.");
    type.Field<&KeyCurve::preWrapMode>("preWrapMode")
        .Doc("Before the first key: Clamp holds its value, Loop repeats the keys, PingPong runs them back and forth.");
    type.Field<&KeyCurve::postWrapMode>("postWrapMode")
        .Doc("After the last key: Clamp holds its value, Loop repeats the keys, PingPong runs them back and forth.");
}

}  // namespace waymark

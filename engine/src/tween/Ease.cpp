/*
 * Maps a tween's progress from 0 to 1 to an eased fraction, which TweenSystem uses to blend
 * between start and end values. Ease clamps the progress, answers the two ends itself and then
 * picks a curve. The linear, exponential and flash kinds are computed here in whole or in part;
 * the others come from tweeny through Run. No state is kept between calls.
 */
#include "waymark/tween/Ease.h"

#include <tweeny/easing.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace waymark {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Flash kinds flicker about their base curve with an amplitude that is zero at both ends.
float Flicker(float t) {
    // The sine runs through three full cycles, so the offset falls below the base curve as well as
    // above it. At t = 0.25 it is 0.5 * 0.25 * 0.75 * sin(1.5 pi), about -0.094.
    return 0.5f * t * (1.f - t) * std::sin(6.f * kPi * t);
}

template <class E>
float Run(const E& e, float t) {
    // Start 0 and end 1 make the equation return a plain fraction. This is a template because
    // tweeny gives each easing its own type.
    return e.run(t, 0.f, 1.f);
}

}  // namespace

float Ease(EaseKind kind, float t) {
    t = std::clamp(t, 0.f, 1.f);
    // Every curve meets its end points exactly, whatever the equation's rounding (tweeny's
    // exponential easings miss them by about 0.001).
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    using E = tweeny::easing;
    switch (kind) {
        case EaseKind::Linear:
            return t;
        case EaseKind::InSine:
            return Run(E::sinusoidalIn, t);
        case EaseKind::OutSine:
            return Run(E::sinusoidalOut, t);
        case EaseKind::InOutSine:
            return Run(E::sinusoidalInOut, t);
        // A kind left unset eases as OutQuad.
        case EaseKind::Unset:
        case EaseKind::OutQuad:
            return Run(E::quadraticOut, t);
        case EaseKind::InQuad:
            return Run(E::quadraticIn, t);
        case EaseKind::InOutQuad:
            return Run(E::quadraticInOut, t);
        case EaseKind::InCubic:
            return Run(E::cubicIn, t);
        case EaseKind::OutCubic:
            return Run(E::cubicOut, t);
        case EaseKind::InOutCubic:
            return Run(E::cubicInOut, t);
        case EaseKind::InQuart:
            return Run(E::quarticIn, t);
        case EaseKind::OutQuart:
            return Run(E::quarticOut, t);
        case EaseKind::InOutQuart:
            return Run(E::quarticInOut, t);
        case EaseKind::InQuint:
            return Run(E::quinticIn, t);
        case EaseKind::OutQuint:
            return Run(E::quinticOut, t);
        case EaseKind::InOutQuint:
            return Run(E::quinticInOut, t);
        case EaseKind::InExpo:
            return std::pow(2.f, 10.f * (t - 1.f));
        case EaseKind::OutExpo:
            return 1.f - std::pow(2.f, -10.f * t);
        case EaseKind::InOutExpo:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump there. At t = 0.25 the
            // first half gives 0.5 * 2^-5, about 0.016.
            return t < 0.5f ? 0.5f * std::pow(2.f, 20.f * t - 10.f)
                            : 1.f - 0.5f * std::pow(2.f, -20.f * t + 10.f);
        case EaseKind::InCirc:
            return Run(E::circularIn, t);
        case EaseKind::OutCirc:
            return Run(E::circularOut, t);
        case EaseKind::InOutCirc:
            return Run(E::circularInOut, t);
        case EaseKind::InElastic:
            return Run(E::elasticIn, t);
        case EaseKind::OutElastic:
            return Run(E::elasticOut, t);
        case EaseKind::InOutElastic:
            return Run(E::elasticInOut, t);
        // Back and elastic curves swing outside 0 to 1 on the way, so whatever receives the
        // blended value must accept results past either end.
        case EaseKind::InBack:
            return Run(E::backIn, t);
        case EaseKind::OutBack:
            return Run(E::backOut, t);
        case EaseKind::InOutBack:
            return Run(E::backInOut, t);
        case EaseKind::InBounce:
            return Run(E::bounceIn, t);
        case EaseKind::OutBounce:
            return Run(E::bounceOut, t);
        case EaseKind::InOutBounce:
            return Run(E::bounceInOut, t);
        case EaseKind::Flash:
            return t + Flicker(t);
        case EaseKind::InFlash:
            return t * t + Flicker(t);
        case EaseKind::OutFlash:
            return 1.f - (1.f - t) * (1.f - t) + Flicker(t);
        case EaseKind::InOutFlash:
            return Run(E::quadraticInOut, t) + Flicker(t);
    }
    // Reached only by a value that matches no case, which then eases linearly.
    return t;
}

}  // namespace waymark

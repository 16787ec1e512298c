#pragma once
// The easing curves of tweens: the standard equations, exact at 0 and 1, plus the flash kinds.

#include <cstdint>

#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

enum class EaseKind : int32_t {
    // clang-format off
    Unset, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
    InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo,
    InOutExpo, InCirc, OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack,
    InOutBack, InBounce, OutBounce, InOutBounce, Flash, InFlash, OutFlash, InOutFlash,
    // clang-format on
};
WAYMARK_ENUM_NAMES(EaseKind, {"Unset", 0}, {"Linear", 1}, {"InSine", 2}, {"OutSine", 3},
                   {"InOutSine", 4}, {"InQuad", 5}, {"OutQuad", 6}, {"InOutQuad", 7},
                   {"InCubic", 8}, {"OutCubic", 9}, {"InOutCubic", 10}, {"InQuart", 11},
                   {"OutQuart", 12}, {"InOutQuart", 13}, {"InQuint", 14}, {"OutQuint", 15},
                   {"InOutQuint", 16}, {"InExpo", 17}, {"OutExpo", 18}, {"InOutExpo", 19},
                   {"InCirc", 20}, {"OutCirc", 21}, {"InOutCirc", 22}, {"InElastic", 23},
                   {"OutElastic", 24}, {"InOutElastic", 25}, {"InBack", 26}, {"OutBack", 27},
                   {"InOutBack", 28}, {"InBounce", 29}, {"OutBounce", 30}, {"InOutBounce", 31},
                   {"Flash", 32}, {"InFlash", 33}, {"OutFlash", 34}, {"InOutFlash", 35})

inline constexpr int kEaseKindCount = 36;

/// The eased progress at `t` (0 to 1; held within it): 0 at 0 and 1 at 1 for every kind.
/// `Unset` eases like OutQuad, the usual default of tween libraries.
float Ease(EaseKind kind, float t);

}  // namespace waymark

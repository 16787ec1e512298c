#pragma once
// Distance fog. A Fog on the camera's own object applies to that camera; otherwise the first
// active Fog elsewhere in the scene applies to every camera. Far surfaces fade toward `color`,
// linearly from `start` to `end` or exponentially with `density`.

#include <cstdint>

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

enum class FogMode : uint8_t { Off, Linear, Exponential };
WAYMARK_ENUM_NAMES(FogMode, {"Off", 0}, {"Linear", 1}, {"Exponential", 2})

class Fog : public Component {
public:
    FogMode mode = FogMode::Linear;
    Color color{0.62f, 0.66f, 0.72f, 1.f};
    /// Linear fog: the distance where it begins and the one where it hides everything.
    float start = 10.f;
    float end = 60.f;
    /// Exponential fog: the share of light lost per unit of distance.
    float density = 0.03f;

    /// How much fog covers a surface at `distance` from the camera (0 none, 1 all).
    float Amount(float distance) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace waymark

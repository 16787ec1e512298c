#pragma once
// A light of the scene. A directional light shines along its object's forward axis from far
// away (the first active one is the sun: it casts the camera-fitted cascaded shadows); point
// lights shine in all directions up to their range; spot lights shine in a cone along the
// forward axis and may cast a shadow. The first active directional light (or, without one, the
// first light) also gives the scene's ambient.

#include <cstdint>

#include "waymark/core/Component.h"
#include "waymark/core/Math.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

enum class LightKind : uint8_t { Directional, Point, Spot };
WAYMARK_ENUM_NAMES(LightKind, {"Directional", 0}, {"Point", 1}, {"Spot", 2})

class Light : public Component {
public:
    LightKind kind = LightKind::Directional;
    Color color{1.f, 0.96f, 0.9f, 1.f};
    float intensity = 1.f;
    /// Distance at which a point or spot light has faded to nothing.
    float range = 10.f;
    /// Full opening angle of a spot light's cone, in degrees.
    float spotAngle = 30.f;
    /// Whether a directional or spot light casts shadows (point lights cast none).
    bool shadows = true;
    /// How far from the camera a directional light's shadows reach.
    float shadowDistance = 60.f;
    /// Light that reaches every surface regardless of its direction (read from the first
    /// directional light, or the first light when there is none).
    Color ambient{0.32f, 0.33f, 0.36f, 1.f};

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace waymark

/*
 * Works out how much fog covers a surface at a given distance, from 0 for none to 1 for full
 * cover. The component is known to the world's RenderSystem only while enabled.
 */
#include "waymark/render/Fog.h"

#include <algorithm>
#include <cmath>

#include "waymark/render/RenderSystem.h"

namespace waymark {

float Fog::Amount(float distance) const {
    switch (mode) {
        case FogMode::Off:
            return 0.f;
        case FogMode::Linear:
            // Without a positive span the ramp becomes a step at the end distance, which also
            // avoids dividing by zero.
            if (end <= start) return distance >= end ? 1.f : 0.f;
            // With start 10 and end 30, a distance of 20 gives 0.5.
            return std::clamp((distance - start) / (end - start), 0.f, 1.f);
        case FogMode::Exponential:
            // Density 0.1 at distance 10 gives 1 - e^-1, about 0.63.
            return 1.f - std::exp(-std::max(density, 0.f) * std::max(distance, 0.f));
    }
    return 0.f;
}

void Fog::OnEnable() {
    world().EnsureSystem<RenderSystem>().Add(*this);
}
void Fog::OnDisable() {
    if (RenderSystem* rs = world().GetSystem<RenderSystem>()) rs->Remove(*this);
}

WAYMARK_COMPONENT(Fog, "Fog") {
    type.Summary("Distance fog for the camera on its object, or for the whole scene.");
    type.Field<&Fog::mode>("mode").Doc("Off, Linear (start to end) or Exponential (density).");
    type.Field<&Fog::color>("color").Doc("Colour far surfaces fade to.");
    type.Field<&Fog::start>("start").Doc("Linear fog: distance where the fog begins.");
    type.Field<&Fog::end>("end").Doc("Linear fog: distance where the fog hides everything.");
    type.Field<&Fog::density>("density").Doc(
        "Exponential fog: share of light lost per unit of distance.");
}

}  // namespace waymark

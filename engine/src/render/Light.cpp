/*
 * Keeps a light registered with the world's RenderSystem while it is enabled, and describes its
 * fields to the reflection system.
 */
#include "waymark/render/Light.h"

#include "waymark/render/RenderSystem.h"

namespace waymark {

void Light::OnEnable() {
    world().EnsureSystem<RenderSystem>().Add(*this);
}
void Light::OnDisable() {
    // Looks the system up without creating it, so disabling a light never brings a render system
    // into being.
    if (RenderSystem* rs = world().GetSystem<RenderSystem>()) rs->Remove(*this);
}

WAYMARK_COMPONENT(Light, "Light") {
    type.Summary("A directional, point or spot light; the first sun also sets the ambient light.");
    type.Field<&Light::kind>("kind").Doc("Directional (like the sun), Point or Spot.");
    type.Field<&Light::color>("color").Doc("Colour of the light.");
    type.Field<&Light::intensity>("intensity").Min(0).Doc("Brightness multiplier of the colour.");
    type.Field<&Light::range>("range").Min(0).Doc(
        "Distance at which a point or spot light has faded out.");
    // RenderQueue halves this after clamping it to 1 to 179: 90 means 45 degrees either side of
    // the axis.
    type.Field<&Light::spotAngle>("spotAngle").Range(0, 180)
        .Doc("Full opening angle of a spot light's cone, in degrees.");
    type.Field<&Light::shadows>("shadows").Doc(
        "Whether a directional or spot light casts shadows.");
    // The camera's far plane caps it.
    type.Field<&Light::shadowDistance>("shadowDistance").Min(0)
        .Doc("How far from the camera a directional light's shadows reach.");
    type.Field<&Light::ambient>("ambient").Doc(
        "Light on every surface whatever its direction; read from the first directional light.");
}

}  // namespace waymark

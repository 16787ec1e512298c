#include "waymark/render/Light.h"

#include "waymark/render/RenderSystem.h"

namespace waymark {

void Light::OnEnable() {
    world().EnsureSystem<RenderSystem>().Add(*this);
}
void Light::OnDisable() {
    if (RenderSystem* rs = world().GetSystem<RenderSystem>()) rs->Remove(*this);
}

WAYMARK_COMPONENT(Light, "Light") {
    type.Summary(
        "A directional light shining along its object's forward axis; the first active one lights "
        "the scene.");
    type.Field<&Light::color>("color").Doc("The light's colour.");
    type.Field<&Light::intensity>("intensity").Doc("How strong the light is.");
    type.Field<&Light::ambient>("ambient").Doc(
        "The light every surface receives whatever its direction.");
}

}  // namespace waymark

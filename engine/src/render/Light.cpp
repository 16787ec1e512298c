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
    type.Field<&Light::color>("color");
    type.Field<&Light::intensity>("intensity");
    type.Field<&Light::ambient>("ambient");
}

}  // namespace waymark

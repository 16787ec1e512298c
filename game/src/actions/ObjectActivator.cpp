#include "waymark/game/actions/ObjectActivator.h"

namespace waymark::game {

void ObjectActivator::SetAll(bool active) {
    // Walk by index: activating an object runs its start-up lists, which may edit this list.
    for (size_t i = 0; i < Objects.size(); ++i)
        if (SceneObject* o = Objects[i].Get()) o->SetActive(active);
}

WAYMARK_COMPONENT(ObjectActivator, "ObjectActivator") {
    type.Summary("Shows or hides a list of objects.");
    type.Field<&ObjectActivator::Objects>("Objects").Doc("The objects shown or hidden.");
    type.Operation<&ObjectActivator::_ActivateObject>("_ActivateObject")
        .Doc("Activates every listed object, in order.");
    type.Operation<&ObjectActivator::_DeactivateObject>("_DeactivateObject")
        .Doc("Deactivates every listed object, in order.");
}

}  // namespace waymark::game

/*
 * Re-aims its object at the target's current position every frame, and leaves the rotation as it
 * was while the reference yields no object.
 */
#include "waymark/game/actions/lookAt.h"

namespace waymark::game {

void lookAt::Update() {
    if (SceneObject* target = targetToLookAt.Get())
        transform().LookAt(target->transform().position());
}

WAYMARK_COMPONENT(lookAt, "lookAt") {
    type.Summary("Turns its object every frame so its forward points at a target.");
    type.Field<&lookAt::targetToLookAt>("targetToLookAt").Doc("The object faced.");
}

}  // namespace waymark::game

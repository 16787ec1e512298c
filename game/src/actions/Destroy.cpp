/*
 * Asks the world to destroy the object this component sits on, so the component goes with it.
 */
#include "waymark/game/actions/Destroy.h"

namespace waymark::game {

void Destroy::_Destroy() {
    world().Destroy(object());
}

WAYMARK_COMPONENT(Destroy, "Destroy") {
    type.Summary("Destroys its own object at the end of the frame.");
    type.Operation<&Destroy::_Destroy>("_Destroy").Doc("Destroys this object.");
}

}  // namespace waymark::game

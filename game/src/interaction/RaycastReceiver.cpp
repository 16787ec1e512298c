/*
 * Makes an object answer to rays through its customEvent list, which RaycastShoot raises directly
 * on the object it hits, not through _RunFunction.
 */
#include "waymark/game/interaction/RaycastReceiver.h"

namespace waymark::game {

WAYMARK_COMPONENT(RaycastReceiver, "RaycastReceiver") {
    type.Summary("Raises customEvent when a tap or shot ray hits this object.");
    type.Field<&RaycastReceiver::customEvent>("customEvent")
        .Doc("Raised when a tap or shot ray hits this object.");
    type.Operation<&RaycastReceiver::_RunFunction>("_RunFunction").Doc("Raises customEvent.");
}

}  // namespace waymark::game

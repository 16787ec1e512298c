/*
 * Gives a scene object a one-time event list for setup work ahead of its first frame.
 */
#include "waymark/game/logic/OnStart.h"

namespace waymark::game {

WAYMARK_COMPONENT(OnStart, "OnStart") {
    type.Summary("Raises a list once, before its first frame.");
    type.Field<&OnStart::customEvent>("customEvent")
        .Doc("Raised once before the component's first frame.");
}

}  // namespace waymark::game

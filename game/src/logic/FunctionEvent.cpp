/*
 * Passes one call on to a whole event list, so several callers can share the same set of
 * reactions.
 */
#include "waymark/game/logic/FunctionEvent.h"

namespace waymark::game {

WAYMARK_COMPONENT(FunctionEvent, "FunctionEvent") {
    type.Summary("A relay: raises its list when its operation is called.");
    type.Field<&FunctionEvent::OnEvent>("OnEvent").Doc("The relayed list.");
    type.Operation<&FunctionEvent::_Trigger>("_Trigger").Doc("Raises OnEvent.");
}

}  // namespace waymark::game

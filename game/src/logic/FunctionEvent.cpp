#include "waymark/game/logic/FunctionEvent.h"

namespace waymark::game {

WAYMARK_COMPONENT(FunctionEvent, "FunctionEvent") {
    type.Field<&FunctionEvent::OnEvent>("OnEvent");
    type.Operation<&FunctionEvent::_Trigger>("_Trigger");
}

}  // namespace waymark::game

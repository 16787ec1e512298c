#include "waymark/game/logic/Debuging.h"

#include "waymark/core/Log.h"

namespace waymark::game {

void Debuging::_Toggle() {
    Log::Info(DebugText);
}

WAYMARK_COMPONENT(Debuging, "Debuging") {
    type.Field<&Debuging::DebugText>("DebugText");
    type.Operation<&Debuging::_Toggle>("_Toggle");
}

}  // namespace waymark::game

/*
 * Writes a configured text to the log on request, so that an event list can leave a trace when it
 * runs.
 */
#include "waymark/game/logic/Debuging.h"

#include "waymark/core/Log.h"

namespace waymark::game {

void Debuging::_Toggle() {
    Log::Info(DebugText);
}

WAYMARK_COMPONENT(Debuging, "Debuging") {
    type.Summary("Writes a line to the log when its operation is called.");
    type.Field<&Debuging::DebugText>("DebugText").Doc("The line written by _Toggle.");
    type.Operation<&Debuging::_Toggle>("_Toggle").Doc("Writes DebugText to the log.");
}

}  // namespace waymark::game

/*
 * Switches the world's time scale between 0 and 1 and tells listeners about each change through
 * two event lists.
 */
#include "waymark/game/progress/Pausing.h"

#include "waymark/core/Time.h"
#include "waymark/core/World.h"

namespace waymark::game {

void Pausing::_Toggle() {
    // The flag, not the time scale, decides: a new Pausing's first toggle pauses.
    if (currentPauseState) {
        // Resuming sets 1 and does not restore an earlier scale: a game slowed to 0.5 before the
        // pause comes back at 1.
        world().time().timeScale = 1.f;
        currentPauseState = false;
        OnResume.Raise();
    } else {
        world().time().timeScale = 0.f;
        // Scale and flag change before the event is raised, so listeners already see the new
        // state.
        currentPauseState = true;
        OnPause.Raise();
    }
}

WAYMARK_COMPONENT(Pausing, "Pausing") {
    type.Summary("Pauses and resumes game time (time scale 0 or 1).");
    type.Field<&Pausing::currentPauseState>("currentPauseState")
        .Doc("Whether this component last paused (true) or resumed (false).");
    type.Field<&Pausing::OnPause>("OnPause").Doc("Raised after pausing.");
    type.Field<&Pausing::OnResume>("OnResume").Doc("Raised after resuming.");
    type.Operation<&Pausing::_Toggle>("_Toggle").Doc(
        "Pauses, or resumes when this component paused last.");
}

}  // namespace waymark::game

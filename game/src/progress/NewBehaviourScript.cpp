/*
 * Fills a text label once, on waking, with the version taken from the world's settings.
 */
#include "waymark/game/progress/NewBehaviourScript.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"

namespace waymark::game {

void NewBehaviourScript::Awake() {
    TextLabel* label = versiontxt.Get();
    // SetText needs a label, so an unset one is reported and the method ends in the same
    // statement.
    if (!label) return ConfigError(*this, "versiontxt", "is not set");
    label->SetText(Concat("Vesrion: ", world().settings().version));
}

WAYMARK_COMPONENT(NewBehaviourScript, "NewBehaviourScript") {
    type.Summary("Writes the application's version (from the project file) on a label.");
    type.Field<&NewBehaviourScript::versiontxt>("versiontxt")
        .Doc("The label that shows the version.");
}

}  // namespace waymark::game

/*
 * Hands its own object to LevelManager::ProtectMyLevel on waking, which returns at once when a
 * LevelManager is already registered, so a level reached through scene 0 is not redirected.
 */
#include "waymark/game/progress/LevelProtector.h"

#include "waymark/game/progress/LevelManager.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::game {

void LevelProtector::Awake() {
    LevelManager::ProtectMyLevel(&object());
}

WAYMARK_COMPONENT(LevelProtector, "LevelProtector") {
    type.Summary(
        "Placed in a level: when the level is started on its own, sends the game through scene 0 "
        "first and back.");
}

}  // namespace waymark::game

/*
 * Exposes the world's quit request as an operation, so that events can end the game without code.
 */
#include "waymark/game/progress/QuitGame.h"

#include "waymark/core/World.h"

namespace waymark::game {

void QuitGame::Quit() {
    world().RequestQuit();
}

WAYMARK_COMPONENT(QuitGame, "QuitGame") {
    type.Summary("Quits the application.");
    type.Operation<&QuitGame::Quit>("Quit").Doc("Quits the application at the end of the frame.");
}

}  // namespace waymark::game

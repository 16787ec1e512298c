/*
 * Gives events a parameterless operation that loads the scene whose build index is stored in the
 * component.
 */
#include "waymark/game/progress/LoadScene.h"

#include "waymark/reflect/TypeRegistry.h"
#include "waymark/scenes/SceneManager.h"

namespace waymark::game {

void LoadScene::_LoadScene() {
    // The index is read at the time of the call, so a changed field counts from the next call; no
    // range check happens here.
    SceneManager::Of(world()).LoadScene(SceneNumberToLoad, LoadSceneMode::Single);
}

WAYMARK_COMPONENT(LoadScene, "LoadScene") {
    type.Summary("Loads a scene of the build order by index when its operation is called.");
    type.Field<&LoadScene::SceneNumberToLoad>("SceneNumberToLoad")
        .Doc("Build index of the scene to load.");
    type.Operation<&LoadScene::_LoadScene>("_LoadScene")
        .Doc("Loads build index SceneNumberToLoad in place of the loaded scenes.");
}

}  // namespace waymark::game

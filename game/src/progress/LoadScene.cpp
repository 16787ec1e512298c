#include "waymark/game/progress/LoadScene.h"

#include "waymark/reflect/TypeRegistry.h"
#include "waymark/scenes/SceneManager.h"

namespace waymark::game {

void LoadScene::_LoadScene() {
    SceneManager::Of(world()).LoadScene(SceneNumberToLoad, LoadSceneMode::Single);
}

WAYMARK_COMPONENT(LoadScene, "LoadScene") {
    type.Field<&LoadScene::SceneNumberToLoad>("SceneNumberToLoad");
    type.Operation<&LoadScene::_LoadScene>("_LoadScene");
}

}  // namespace waymark::game

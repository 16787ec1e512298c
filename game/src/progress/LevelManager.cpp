#include "waymark/game/progress/LevelManager.h"

#include "waymark/core/ComponentHelpers.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/reflect/TypeRegistry.h"
#include "waymark/scenes/SceneManager.h"

namespace waymark::game {

void LevelManager::Awake() {
    if (instance.Register(*this)) {
        world().DontDestroyOnLoad(object());
    } else {
        // A second scene 0: the first manager stays; this one goes before its first frame.
        world().Destroy(object());
    }
}

void LevelManager::Start() {
    std::optional<std::string> scene = *protectedScenePath;
    // An empty name can load nothing; it is what an editor writes for "none".
    if (!scene && !_startingSceneRT.empty()) scene = _startingSceneRT;
    if (!scene) {
        Log::Error("Select a [StartingScene] in [GameManager]");
        return;
    }
    currentSceneName = *scene;
    SceneManager::Of(world()).LoadScene(*scene, LoadSceneMode::Single);
}

void LevelManager::LoadLevel(const std::string& scene) {
    currentSceneName = scene;
    SceneManager::Of(world()).LoadScene(scene, LoadSceneMode::Single);
}

void LevelManager::LoadLevel(int32_t buildIndex) {
    pendingLevelIndex = buildIndex;
    // The level being unloaded no longer counts as loaded, so a second call during the unload
    // would see one scene and load in single mode besides the pending additive load.
    if (AdditiveLoadInFlight()) return;
    SceneManager& scenes = SceneManager::Of(world());
    Ref<LevelManager> self(this);
    if (scenes.loadedSceneCount() >= 2) {
        auto unload = scenes.UnloadSceneAsync(currentSceneName);
        if (!unload) {
            ConfigError(*this, "currentSceneName",
                        Concat("\"", currentSceneName,
                               "\" names no loaded scene to unload; nothing loaded"));
            return;
        }
        additiveStep_ = unload;
        unload->OnCompleted([self](SceneOperation&) {
            if (LevelManager* m = self.Get()) m->LoadPendingLevelAdditively();
        });
        return;
    }
    auto load = scenes.LoadScene(buildIndex, LoadSceneMode::Single);
    if (!load) return;
    load->OnCompleted([self, buildIndex](SceneOperation&) {
        LevelManager* m = self.Get();
        if (!m) return;
        SceneManager& sm = SceneManager::Of(m->world());
        if (const BuildScene* b = sm.BuildSceneAt(buildIndex)) m->currentSceneName = b->name;
        if (Scene* s = SceneManager::LoadedSceneAt(m->world(), buildIndex)) sm.SetActiveScene(*s);
    });
}

void LevelManager::LoadPendingLevelAdditively() {
    // The index is read now: a later LoadLevel may have changed it meanwhile.
    auto load = SceneManager::Of(world()).LoadScene(pendingLevelIndex, LoadSceneMode::Additive);
    additiveStep_ = load;
    if (!load) return;
    Ref<LevelManager> self(this);
    load->OnCompleted([self](SceneOperation&) {
        if (LevelManager* m = self.Get()) m->ActivatePendingLevel();
    });
}

// A failed load (a broken scene file, or replaced by a single load) never completes, so it
// must not hold later loads back.
bool LevelManager::AdditiveLoadInFlight() const {
    auto op = additiveStep_.lock();
    return op && !op->isDone() && !op->failed();
}

void LevelManager::ActivatePendingLevel() {
    SceneManager& sm = SceneManager::Of(world());
    if (const BuildScene* b = sm.BuildSceneAt(pendingLevelIndex)) currentSceneName = b->name;
    Scene* s = SceneManager::LoadedSceneAt(world(), pendingLevelIndex);
    if (!s) {
        Log::Error(Concat("SetActiveScene: the scene at build index ", pendingLevelIndex,
                          " is not loaded"));
        return;
    }
    sm.SetActiveScene(*s);
}

void LevelManager::ExitGame() {
    world().RequestQuit();
}

void LevelManager::ProtectMyLevel(SceneObject* object) {
    if (instance.Get() || !object) return;
    protectedScenePath = object->scene().path();
    SceneManager::Of(object->world()).LoadScene(LEVEL_INIT, LoadSceneMode::Single);
}

WAYMARK_COMPONENT(LevelManager, "LevelManager") {
    type.AwakesFirst();
    type.Summary(
        "The game manager of scene 0: kept across scene loads, it loads the starting scene and "
        "every later level, and quits.");
    type.KeptAcrossLoads();
    type.Field<&LevelManager::_gameTitle>("_gameTitle").Doc("The game's title.");
    type.Field<&LevelManager::_version>("_version").Doc("A version text.");
    type.Field<&LevelManager::_startingSceneRT>("_startingSceneRT")
        .Doc("The scene to start with, by name or path.");
    type.Operation<static_cast<void (LevelManager::*)(const std::string&)>(
        &LevelManager::LoadLevel)>("LoadLevel")
        .Doc("Loads the scene of that name or path in the build order.");
    type.Operation<static_cast<void (LevelManager::*)(int32_t)>(&LevelManager::LoadLevel)>(
            "LoadLevel")
        .Doc("Loads the scene at that build index in place of the current level.");
    type.Operation<&LevelManager::ExitGame>("ExitGame").Doc("Quits the game.");
}

}  // namespace waymark::game

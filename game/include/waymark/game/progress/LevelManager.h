#pragma once
// The persistent level manager on the GameManager object of scene 0: it registers itself, keeps
// its object across scene loads, starts the starting scene (or the level that asked to be
// returned to), and loads levels by name or build index on request.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "waymark/core/ClassWide.h"
#include "waymark/core/Component.h"
#include "waymark/core/ComponentHelpers.h"

namespace waymark {
class SceneOperation;
}
namespace waymark::game {

class LevelManager : public Component {
public:
    // Positions in the build order.
    static constexpr int32_t LEVEL_INIT = 0;
    static constexpr int32_t LEVEL_SPLASH_SCREEN = 1;
    static constexpr int32_t LEVEL_MAIN_MENU = 2;
    static constexpr int32_t LEVEL_GAME_STORY = 3;
    static constexpr int32_t LEVEL_LEVEL1 = 4;

    /// The registered manager, or null.
    static LevelManager* GetInstance() { return instance.Get(); }
    const std::string& GetGameTitle() const { return _gameTitle; }
    const std::string& GetVersion() const { return _version; }

    /// Loads a scene by name or path in single mode.
    void LoadLevel(const std::string& scene);
    /// Loads a scene by build index: single mode, or, while two or more scenes are loaded,
    /// unloads the current level and then loads the new one additively and makes it active.
    void LoadLevel(int32_t buildIndex);
    /// Quits the application.
    void ExitGame();
    /// Called by LevelProtector: when no manager exists yet, remembers the scene of `object` and
    /// loads scene 0, whose manager then starts that scene instead of its starting scene.
    static void ProtectMyLevel(SceneObject* object);
    /// True while a level opened on its own waits for scene 0 to bring it back: it runs this one
    /// frame and is then replaced, so it should keep nothing across loads.
    static bool RoutingThroughInit() { return !instance.Get() && protectedScenePath->has_value(); }

    void Awake() override;
    void Start() override;

    std::string _gameTitle;
    std::string _version;
    /// The scene to start with, by name or path; empty for none. A plain value, so that a
    /// manager copied or made in code starts like one loaded from a level.
    std::string _startingSceneRT;

    /// Name or path of the level the manager last loaded.
    std::string currentSceneName;
    /// Build index of the level being loaded by LoadLevel with an index.
    int32_t pendingLevelIndex = -1;

    static inline FirstRegistered<LevelManager> instance{};
    /// Path of a level that asked to be returned to; set at most once per run, never cleared.
    static inline ClassWide<std::optional<std::string>> protectedScenePath{};

private:
    void LoadPendingLevelAdditively();
    void ActivatePendingLevel();
    bool AdditiveLoadInFlight() const;
    // The current step (unload, then additive load) of a load by index while several scenes
    // are loaded; while it runs, later index loads only change the index.
    std::weak_ptr<SceneOperation> additiveStep_;
};

}  // namespace waymark::game

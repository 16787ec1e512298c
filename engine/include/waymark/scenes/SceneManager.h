#pragma once
// Scene services for a running game: the build order (indices, names, paths), single loads,
// additive loads and unloads as asynchronous operations, the active scene, the loaded scenes and
// the persistent area. Built on World's scene API and the level loader.
//
// When requests take effect (frame N is the frame of the request):
//
//   request                  end of frame N                     start of frame N + 1
//   LoadScene(Single)        scene file checked; every loaded   the new scene is built, awakes
//                            scene unloaded (the persistent      and becomes active; completion
//                            area stays)                        callbacks run
//   LoadScene(Additive)      scene file checked                 the scene is built and awakes;
//                                                               completion callbacks run
//   UnloadSceneAsync         the scene stops counting as        completion callbacks run
//                            loaded; its objects are destroyed
//
// So objects of an unloaded scene are gone before the objects of the next one awake, and every
// completion callback runs on a later frame than its request. A scene file is read and checked
// the first time it loads and kept for later loads of it. A scene whose file has problems
// loads nothing: its problems go to the error log, the scenes that were loaded stay loaded, and
// `failures()` keeps them.
//
// Reload (hot reload, for designers) reads the loaded scenes again from their files as they are
// now, with every asset whose file changed: checked at once, then swapped in like a single load
// (unloaded at the end of this frame, built at the start of the next). The persistent area stays,
// and the object tagged "Player" starts where the player stood.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "waymark/core/LoadProgress.h"
#include "waymark/core/World.h"
#include "waymark/level/LevelError.h"
#include "waymark/level/ProjectFile.h"

namespace waymark {

struct ScenePlan;

enum class LoadSceneMode { Single, Additive };

/// An asynchronous scene load or unload.
class SceneOperation : public std::enable_shared_from_this<SceneOperation> {
public:
    explicit SceneOperation(World& world) : world_(&world) {}
    bool isDone() const { return done_; }
    /// True when the load could not happen (problems in the scene file, or a later single load
    /// in the same frame replaced it); its callbacks never run.
    bool failed() const { return failed_; }
    /// The scene a finished load made; null for unloads, failed loads and before completion.
    Scene* scene() const { return sceneId_ ? world_->FindSceneById(sceneId_) : nullptr; }
    /// Runs `callback` when the operation completes (on the next frame when it already has).
    void OnCompleted(std::function<void(SceneOperation&)> callback);

private:
    friend class SceneManager;
    World* world_;
    bool done_ = false;
    bool failed_ = false;
    uint32_t sceneId_ = 0;
    std::vector<std::function<void(SceneOperation&)>> callbacks_;
};

class SceneManager : public WorldSystem {
public:
    /// Its row in the frame table (core/World.h).
    static constexpr SystemOrder kOrder{SystemPhase::Scenes, 0};
    /// The scene services of a world, created on first use.
    static SceneManager& Of(World& world);
    explicit SceneManager(World& world) : world_(&world) {}
    ~SceneManager() override;

    /// Takes the project: build order, settings (put on the world) and the folder assets are
    /// read from. Call before anything loads.
    void SetProject(ProjectFile project);
    const ProjectFile& project() const { return project_; }

    // Build order.
    int sceneCountInBuildOrder() const { return static_cast<int>(project_.scenes.size()); }
    /// The scene at a build index, or null.
    const BuildScene* BuildSceneAt(int buildIndex) const;
    /// The build index of a scene given by name or path, or -1.
    int BuildIndexOf(std::string_view nameOrPath) const { return project_.IndexOf(nameOrPath); }

    /// Takes the checked plan of the scene at a build index (made with this world's assets and
    /// settings, as a check of every scene up front makes them), so that its loads read nothing.
    void KeepPlan(int buildIndex, std::shared_ptr<const ScenePlan> plan, const LevelReport& found);

    /// Loads a scene of the build order at once (to start a game, or in tests): Single mode
    /// unloads the loaded scenes first. Null, with the problems in `report`, when it cannot.
    Scene* LoadNow(int buildIndex, LoadSceneMode mode, LevelReport& report);

    // Requests, as level logic makes them. Null (after an error line) when the scene is not in
    // the build order.
    std::shared_ptr<SceneOperation> LoadScene(std::string_view nameOrPath,
                                              LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneOperation> LoadScene(int buildIndex,
                                              LoadSceneMode mode = LoadSceneMode::Single);
    /// Starts unloading a loaded scene given by name or path; null when none is loaded.
    std::shared_ptr<SceneOperation> UnloadSceneAsync(std::string_view nameOrPath);
    std::shared_ptr<SceneOperation> UnloadSceneAsync(Scene& scene);

    // The active scene.
    Scene* activeScene() const { return world_->activeScene(); }
    /// Makes a loaded scene the active one (where new objects go); an error line otherwise.
    bool SetActiveScene(Scene& scene);
    size_t loadedSceneCount() const { return world_->loadedSceneCount(); }
    /// The area of objects kept across single loads; not counted among loaded scenes.
    Scene& persistentScene() const { return world_->persistentScene(); }
    /// Keeps an object (with its whole root hierarchy) across single loads.
    void DontDestroyOnLoad(SceneObject& object) { world_->DontDestroyOnLoad(object); }

    // Loaded scenes.
    /// A loaded scene by name or path, or null.
    static Scene* FindLoadedScene(const World& world, std::string_view nameOrPath);
    /// The loaded scene with that build index, or null.
    static Scene* LoadedSceneAt(const World& world, int buildIndex);
    /// The scene an object belongs to (the persistent area for objects kept across loads).
    static Scene& SceneOf(const SceneObject& object) { return object.scene(); }

    /// Hot reload: reads the loaded scenes of the build order again from their files (and every
    /// asset whose file, or an asset it uses, changed) and swaps them in, keeping the persistent
    /// area and the player's place. Files with problems are reported on the error log and the
    /// running scenes stay as they are (false). The same for the window's key and a console line.
    bool Reload();
    /// Files the loaded game was read from (scenes and assets) that changed on disk since.
    std::vector<std::string> ChangedFiles() const;

    /// Problems of scene loads that failed while the game ran.
    const LevelReport& failures() const { return failures_; }

    void OnFrameBegin(World& world) override;
    void OnEndFrame(World& world) override;

private:
    friend class SceneOperation;
    /// Where the player stood when a reload was asked for.
    struct PlayerPlace {
        std::string path;
        Vec3 position{0.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
    };
    struct Request {
        enum Kind { Load, Unload, Reload } kind = Load;
        LoadSceneMode mode = LoadSceneMode::Single;
        int buildIndex = -1;
        uint32_t sceneId = 0;  // unloads
        std::shared_ptr<const ScenePlan> plan;
        std::shared_ptr<SceneOperation> op;
        std::shared_ptr<LoadProgress> progress;  // from its planning to the end of its build
        // Reloads: the scenes again in load order, which was active, where the player stood.
        std::vector<std::pair<int, std::shared_ptr<const ScenePlan>>> scenes;
        int activeIndex = -1;
        std::optional<PlayerPlace> player;
    };
    std::shared_ptr<const ScenePlan> Plan(int buildIndex, LevelReport& report,
                                          LoadProgress::Span progress = {});
    void WarnOfPartners(const ScenePlan& plan, LevelReport& report);
    Scene& Build(int buildIndex, const ScenePlan& plan, LoadProgress::Span progress = {});
    /// The feedback of a load of the scene at `buildIndex`; planning takes the first 60%.
    std::shared_ptr<LoadProgress> ProgressOf(int buildIndex) const;
    void Fail(const LevelReport& report);

    World* world_;
    ProjectFile project_;
    std::vector<std::shared_ptr<const ScenePlan>> plans_;  // by build index, once checked
    std::vector<Request> requests_;                        // made this frame
    std::vector<Request> toBuild_;  // checked, built at the start of the next frame
    std::vector<std::shared_ptr<SceneOperation>> completedOps_;  // callbacks run next frame start
    LevelReport failures_;
};

}  // namespace waymark

#pragma once
// A game opened from its project file: the project and every scene of its build order checked
// up front, a world with the scene services, the starting scene loaded, then frames stepped.
// `waymark run` and the tests that run real level files both go through it.

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "waymark/core/World.h"
#include "waymark/level/LevelError.h"
#include "waymark/level/ProjectFile.h"
#include "waymark/scenes/SceneManager.h"

namespace waymark {

class GameSession {
public:
    GameSession();
    ~GameSession();

    /// Checks a project file and every scene of its build order (and the assets they refer
    /// to) without running anything; every problem goes to `report`.
    static bool Lint(const std::filesystem::path& projectFile, LevelReport& report);

    /// Reads and checks the project (as Lint does) and makes the world; false on any problem.
    bool Open(const std::filesystem::path& projectFile, LevelReport& report);
    /// Loads the scene at `buildIndex` before the first frame, from the plan Open's check made
    /// of it when there is one.
    bool Start(int buildIndex, LevelReport& report);

    World& world() { return *world_; }
    /// The application's context: its class-wide values outlive the worlds Open makes.
    AppContext& app() { return app_; }
    SceneManager& scenes() { return SceneManager::Of(*world_); }
    const ProjectFile& project() const { return project_; }

    /// Runs one frame of `dt` seconds.
    void Step(float dt) { world_->Step(dt); }

private:
    ProjectFile project_;
    AppContext app_;  // before the world, which uses it to its end
    std::unique_ptr<World> world_;
    // By build index, until Start: each plan the check made, with the warnings it found.
    std::vector<std::pair<std::shared_ptr<const ScenePlan>, LevelReport>> checked_;
};

}  // namespace waymark

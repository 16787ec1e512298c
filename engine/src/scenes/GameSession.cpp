#include "waymark/scenes/GameSession.h"

#include "waymark/level/AssetStore.h"
#include "waymark/level/SceneLoader.h"

namespace waymark {

GameSession::GameSession() : world_(std::make_unique<World>()) {}

GameSession::~GameSession() = default;

bool GameSession::Lint(const std::filesystem::path& projectFile, LevelReport& report) {
    ProjectFile project;
    const size_t before = report.errors().size();
    if (!LoadProjectFile(projectFile, project, report) && project.scenes.empty()) return false;
    AssetStore assets(project.root, &project.settings);
    SceneLoader loader(assets, project.settings);
    for (const BuildScene& s : project.scenes) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(project.root / s.path, ec)) continue;  // reported
        loader.PlanFile(s.path, report);
    }
    return report.errors().size() == before;
}

bool GameSession::Open(const std::filesystem::path& projectFile, LevelReport& report) {
    if (!Lint(projectFile, report)) return false;
    if (!LoadProjectFile(projectFile, project_, report)) return false;
    world_ = std::make_unique<World>();
    SceneManager::Of(*world_).SetProject(project_);
    return true;
}

bool GameSession::Start(int buildIndex, LevelReport& report) {
    return scenes().LoadNow(buildIndex, LoadSceneMode::Single, report) != nullptr;
}

}  // namespace waymark

#include "waymark/scenes/GameSession.h"

#include <charconv>

#include "waymark/input/InputAction.h"
#include "waymark/level/AssetStore.h"
#include "waymark/level/SceneLoader.h"

namespace waymark {

GameSession::GameSession() : world_(std::make_unique<World>(app_)) {}

GameSession::~GameSession() = default;

namespace {

// The action set is level data like the scenes: its problems ("file:line: message") become
// problems of its file.
void LintActionSet(const ProjectFile& project, LevelReport& report) {
    if (project.settings.inputActionsFile.empty()) return;
    std::vector<std::string> errors;
    LoadActionSetFile(nullptr, project.settings.inputActionsFile, errors);
    const std::string prefix = project.settings.inputActionsFile + ":";
    for (const std::string& e : errors) {
        LevelError error{project.inputActions, "", e};
        if (e.starts_with(prefix)) {
            const char* at = e.data() + prefix.size();
            int line = 0;
            auto [end, ec] = std::from_chars(at, e.data() + e.size(), line);
            if (ec == std::errc() && end[0] == ':' && end[1] == ' ') {
                error.line = line;
                error.message = std::string(end + 2);
            } else {
                error.message = e.substr(prefix.size());
                if (error.message.starts_with(" ")) error.message.erase(0, 1);
            }
        }
        report.Add(std::move(error));
    }
}

}  // namespace

bool GameSession::Lint(const std::filesystem::path& projectFile, LevelReport& report) {
    ProjectFile project;
    const size_t before = report.errors().size();
    if (!LoadProjectFile(projectFile, project, report) && project.scenes.empty()) return false;
    LintActionSet(project, report);
    AssetStore assets(project.root, &project.settings);
    SceneLoader loader(assets, project.settings);
    BuildOrderFacts facts;
    loader.CollectFacts(&facts);
    for (const BuildScene& s : project.scenes) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(project.root / s.path, ec)) continue;  // reported
        loader.PlanFile(s.path, report);
    }
    facts.Check(report);
    return report.errors().size() == before;
}

bool GameSession::Open(const std::filesystem::path& projectFile, LevelReport& report) {
    if (!Lint(projectFile, report)) return false;
    if (!LoadProjectFile(projectFile, project_, report)) return false;
    world_ = std::make_unique<World>(app_);
    SceneManager::Of(*world_).SetProject(project_);
    return true;
}

bool GameSession::Start(int buildIndex, LevelReport& report) {
    return scenes().LoadNow(buildIndex, LoadSceneMode::Single, report) != nullptr;
}

}  // namespace waymark

#include "waymark/scenes/GameSession.h"

#include <charconv>
#include <functional>
#include <optional>

#include "waymark/core/LoadProgress.h"
#include "waymark/core/Log.h"
#include "waymark/input/InputAction.h"
#include "waymark/level/AssetStore.h"
#include "waymark/level/LevelAssets.h"
#include "waymark/level/PartnerCheck.h"
#include "waymark/level/SceneLoader.h"
#include "waymark/reflect/TypeRegistry.h"
#include "waymark/save/SaveKeeper.h"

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

// Plans every scene of the build order through `assets` (which is what checks them), handing
// each plan without problems to `keep` with its build index.
void CheckScenes(
    const ProjectFile& project, AssetStore& assets, const ProjectSettings& settings,
    LevelReport& report,
    const std::function<void(int, std::shared_ptr<const ScenePlan>, const LevelReport&)>& keep,
    const World* shownIn = nullptr) {
    SceneLoader loader(assets, settings);
    BuildOrderFacts facts;
    loader.CollectFacts(&facts);
    std::vector<std::shared_ptr<const ScenePlan>> plans;
    for (size_t i = 0; i < project.scenes.size(); ++i) {
        const BuildScene& s = project.scenes[i];
        std::error_code ec;
        if (!std::filesystem::is_regular_file(project.root / s.path, ec)) continue;  // reported
        LevelReport own;
        LoadProgress progress(shownIn, Concat("checking ", s.name));
        loader.SetProgress(progress.All());
        auto plan = loader.PlanFile(s.path, own);
        report.Append(own);
        if (!plan) continue;
        plans.push_back(plan);
        if (keep) keep(static_cast<int>(i), std::move(plan), own);
    }
    facts.Check(report);
    // A partner a scene lacks may be kept across loads by any scene of the build order.
    const KeptHolds kept = [&facts](const TypeInfo& type) {
        for (const BuildOrderFacts::KeptObject& k : facts.kept)
            for (const TypeInfo* t : k.components)
                if (t->IsA(type)) return true;
        return false;
    };
    for (const auto& plan : plans)
        CheckSceneNeeds(*plan, kept, report);
}

}  // namespace

bool GameSession::Lint(const std::filesystem::path& projectFile, LevelReport& report) {
    ProjectFile project;
    const size_t before = report.errors().size();
    if (!LoadProjectFile(projectFile, project, report) && project.scenes.empty()) return false;
    LintActionSet(project, report);
    AssetStore assets(project.root, &project.settings);
    CheckScenes(project, assets, project.settings, report, nullptr);
    return report.errors().size() == before;
}

bool GameSession::Open(const std::filesystem::path& projectFile, LevelReport& report) {
    ProjectFile project;
    const size_t before = report.errors().size();
    if (!LoadProjectFile(projectFile, project, report)) {
        // Still every problem of the scenes, as lint gives them.
        if (!project.scenes.empty()) {
            LintActionSet(project, report);
            AssetStore assets(project.root, &project.settings);
            CheckScenes(project, assets, project.settings, report, nullptr);
        }
        return false;
    }
    LintActionSet(project, report);
    project_ = project;
    // Whoever shows load progress was told before the open: the check reads the scenes.
    std::optional<std::pair<LoadFeedback::Sink, double>> feedback;
    if (const LoadFeedback* f = world_->GetSystem<LoadFeedback>())
        feedback.emplace(f->sink(), f->after());
    world_ = std::make_unique<World>(app_);
    if (feedback) world_->EnsureSystem<LoadFeedback>().SetSink(feedback->first, feedback->second);
    SceneManager::Of(*world_).SetProject(std::move(project));
    // Kept values come back before the first scene creates anything that reads them.
    KeepBetweenRuns(*world_, project_);
    // Checking a scene is planning it: with the world's assets, the plans the check makes are
    // the ones a load builds, so that the first scene is read once. Start keeps its plan; the
    // others are read again when they load, as files may change while a game runs.
    checked_.assign(project_.scenes.size(), {});
    CheckScenes(
        project_, world_->GetSystem<LevelAssets>()->store(), world_->settings(), report,
        [&](int index, std::shared_ptr<const ScenePlan> plan, const LevelReport& found) {
            checked_[static_cast<size_t>(index)] = {std::move(plan), found};
        },
        world_.get());
    return report.errors().size() == before;
}

bool GameSession::Start(int buildIndex, LevelReport& report) {
    if (buildIndex >= 0 && static_cast<size_t>(buildIndex) < checked_.size() &&
        checked_[static_cast<size_t>(buildIndex)].first) {
        auto& [plan, found] = checked_[static_cast<size_t>(buildIndex)];
        scenes().KeepPlan(buildIndex, std::move(plan), found);
    }
    decltype(checked_)().swap(checked_);
    return scenes().LoadNow(buildIndex, LoadSceneMode::Single, report) != nullptr;
}

}  // namespace waymark

#include "waymark/scenes/SceneManager.h"

#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/level/LevelAssets.h"
#include "waymark/level/PartnerCheck.h"
#include "waymark/level/SceneLoader.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

void SceneOperation::OnCompleted(std::function<void(SceneOperation&)> callback) {
    callbacks_.push_back(std::move(callback));
    // Already done: the manager runs it at the start of the next frame.
    if (done_ && !failed_)
        if (auto* m = world_->GetSystem<SceneManager>())
            m->completedOps_.push_back(shared_from_this());
}

SceneManager& SceneManager::Of(World& world) {
    if (auto* m = world.GetSystem<SceneManager>()) return *m;
    return world.AddSystem<SceneManager>(world);
}

SceneManager::~SceneManager() = default;

void SceneManager::SetProject(ProjectFile project) {
    project_ = std::move(project);
    plans_.assign(project_.scenes.size(), nullptr);
    ApplyProjectSettings(project_, *world_);
    auto* assets = world_->GetSystem<LevelAssets>();
    if (!assets) assets = &world_->AddSystem<LevelAssets>();
    assets->SetRoot(project_.root, &world_->settings());
}

const BuildScene* SceneManager::BuildSceneAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildOrder()) return nullptr;
    return &project_.scenes[static_cast<size_t>(buildIndex)];
}

std::shared_ptr<const ScenePlan> SceneManager::Plan(int buildIndex, LevelReport& report) {
    // A checked scene is kept: loading it again (a level reloading itself) reads nothing.
    auto& cached = plans_[static_cast<size_t>(buildIndex)];
    if (cached) return cached;
    auto* assets = world_->GetSystem<LevelAssets>();
    if (!assets) assets = &world_->AddSystem<LevelAssets>();
    SceneLoader loader(assets->store(), world_->settings());
    LevelReport own;
    cached = loader.PlanFile(project_.scenes[static_cast<size_t>(buildIndex)].path, own);
    if (cached) WarnOfPartners(*cached, own);
    report.Append(own);
    return cached;
}

void SceneManager::KeepPlan(int buildIndex, std::shared_ptr<const ScenePlan> plan,
                            const LevelReport& found) {
    WAYMARK_ASSERT(BuildSceneAt(buildIndex) != nullptr, "no such scene in the build order");
    // A plan made by the check is read no more: what its reading found is logged here, as Plan
    // logs what it finds, so that the run shows the same warnings either way.
    if (plan) {
        LevelReport own = found;
        WarnOfPartners(*plan, own);
    }
    plans_[static_cast<size_t>(buildIndex)] = std::move(plan);
}

// What lint warns of, the loader logs once when it first reads the scene; the scene loads.
void SceneManager::WarnOfPartners(const ScenePlan& plan, LevelReport& report) {
    const KeptHolds kept = [this](const TypeInfo& type) {
        for (const auto& o : world_->objects())
            if (o->scene().isPersistent())
                for (const auto& c : o->components())
                    if (c->type().IsA(type)) return true;
        return false;
    };
    CheckSceneNeeds(plan, kept, report);
    for (const auto& line : report.PlacedWarningLines(project_.root))
        Log::Warning(line);
}

Scene& SceneManager::Build(int buildIndex, const ScenePlan& plan) {
    const BuildScene& b = project_.scenes[static_cast<size_t>(buildIndex)];
    Scene& scene = world_->CreateScene(b.name, b.path, buildIndex);
    SceneLoader loader(world_->GetSystem<LevelAssets>()->store(), world_->settings());
    loader.Build(plan, *world_, scene);
    return scene;
}

void SceneManager::Fail(const LevelReport& report) {
    for (const auto& line : report.PlacedLines(project_.root))
        Log::Error(line);
    failures_.Append(report);
}

Scene* SceneManager::LoadNow(int buildIndex, LoadSceneMode mode, LevelReport& report) {
    if (!BuildSceneAt(buildIndex)) {
        report.Add(project_.file.string(), "/scenes",
                   Concat("build index ", buildIndex, " is not in the build order (it has ",
                          sceneCountInBuildOrder(), " scenes)"));
        return nullptr;
    }
    auto plan = Plan(buildIndex, report);
    if (!plan) return nullptr;
    if (mode == LoadSceneMode::Single)
        for (Scene* s : world_->loadedScenes())
            world_->UnloadScene(*s);
    Scene& scene = Build(buildIndex, *plan);
    if (mode == LoadSceneMode::Single) world_->SetActiveScene(scene);
    return &scene;
}

std::shared_ptr<SceneOperation> SceneManager::LoadScene(std::string_view nameOrPath,
                                                        LoadSceneMode mode) {
    int index = BuildIndexOf(nameOrPath);
    if (index < 0) {
        Log::Error(Concat("Scene \"", nameOrPath,
                          "\" cannot be loaded: it is not in the build order (by name or path)"));
        return nullptr;
    }
    return LoadScene(index, mode);
}

std::shared_ptr<SceneOperation> SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (!BuildSceneAt(buildIndex)) {
        Log::Error(Concat("Scene with build index ", buildIndex,
                          " cannot be loaded: the build order has ", sceneCountInBuildOrder(),
                          " scenes"));
        return nullptr;
    }
    Request r;
    r.kind = Request::Load;
    r.mode = mode;
    r.buildIndex = buildIndex;
    r.op = std::make_shared<SceneOperation>(*world_);
    requests_.push_back(r);
    return r.op;
}

Scene* SceneManager::FindLoadedScene(const World& world, std::string_view nameOrPath) {
    for (Scene* s : world.loadedScenes())
        if (s->path() == nameOrPath) return s;
    for (Scene* s : world.loadedScenes())
        if (s->name() == nameOrPath) return s;
    return nullptr;
}

Scene* SceneManager::LoadedSceneAt(const World& world, int buildIndex) {
    for (Scene* s : world.loadedScenes())
        if (s->buildIndex() == buildIndex) return s;
    return nullptr;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(std::string_view nameOrPath) {
    Scene* s = FindLoadedScene(*world_, nameOrPath);
    return s ? UnloadSceneAsync(*s) : nullptr;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    if (scene.isPersistent() || !scene.isLoaded()) return nullptr;
    for (const Request& r : requests_)
        if (r.kind == Request::Unload && r.sceneId == scene.id()) return r.op;
    Request r;
    r.kind = Request::Unload;
    r.sceneId = scene.id();
    r.op = std::make_shared<SceneOperation>(*world_);
    requests_.push_back(r);
    return r.op;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    if (scene.isPersistent() || !scene.isLoaded()) {
        Log::Error(Concat("SetActiveScene: scene \"", scene.name(), "\" is not loaded"));
        return false;
    }
    world_->SetActiveScene(scene);
    return true;
}

void SceneManager::OnEndFrame(World&) {
    std::vector<Request> requests;
    requests.swap(requests_);
    for (Request& r : requests) {
        if (r.kind == Request::Unload) {
            if (Scene* s = world_->FindSceneById(r.sceneId); s && s->isLoaded())
                world_->UnloadScene(*s);
            completedOps_.push_back(r.op);
            continue;
        }
        LevelReport report;
        r.plan = Plan(r.buildIndex, report);
        if (!r.plan) {
            // Nothing of it loads; what was loaded stays.
            Fail(report);
            r.op->failed_ = true;
            r.op->done_ = true;
            continue;
        }
        if (r.mode == LoadSceneMode::Single) {
            for (Scene* s : world_->loadedScenes())
                world_->UnloadScene(*s);
            // A single load replaces whatever earlier requests of this frame would have loaded.
            for (Request& earlier : toBuild_) {
                earlier.op->failed_ = true;
                earlier.op->done_ = true;
            }
            toBuild_.clear();
        }
        toBuild_.push_back(std::move(r));
    }
}

void SceneManager::OnFrameBegin(World&) {
    std::vector<Request> builds;
    builds.swap(toBuild_);
    for (Request& r : builds) {
        Scene& scene = Build(r.buildIndex, *r.plan);
        if (r.mode == LoadSceneMode::Single) world_->SetActiveScene(scene);
        r.op->sceneId_ = scene.id();
        completedOps_.push_back(r.op);
    }
    std::vector<std::shared_ptr<SceneOperation>> done;
    done.swap(completedOps_);
    // Callbacks may start new operations; those wait for the end of this frame.
    for (auto& op : done) {
        op->done_ = true;
        auto callbacks = std::move(op->callbacks_);
        op->callbacks_.clear();
        for (auto& cb : callbacks)
            cb(*op);
    }
}

}  // namespace waymark

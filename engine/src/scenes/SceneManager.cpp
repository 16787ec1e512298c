/*
 * Plans, builds, reloads and unloads the scenes of a project's build order. LoadScene,
 * UnloadSceneAsync and Reload only queue a Request; OnEndFrame drains that queue, unloads what is
 * replaced and moves loads and reloads to toBuild_, and OnFrameBegin builds those and runs the
 * callbacks. LoadNow plans and builds at once instead. Plans are cached in plans_ by build index
 * and dropped when Reload finds changed files. SetProject has to come first, since it sizes that
 * cache.
 */
#include "waymark/scenes/SceneManager.h"

#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/level/LevelAssets.h"
#include "waymark/level/PartnerCheck.h"
#include "waymark/level/SceneLoader.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

namespace {

// "Root/Child/Object": the object's names from its scene root.
std::string PathOf(const SceneObject& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->object().name() + "/" + path;
    return path;
}

// The object tagged "Player" in a loaded scene (not one kept across loads, which a reload
// leaves where it is), the outermost one when the tag is on several of a rig.
SceneObject* FindPlayer(const World& world, const Scene* in) {
    SceneObject* found = nullptr;
    for (const auto& o : world.objects()) {
        if (o->destroyPending() || o->tag() != "Player") continue;
        const Scene& scene = o->scene();
        // With a scene given, only that scene counts; with null, each loaded scene that is not
        // persistent does.
        if (in ? &scene != in : (scene.isPersistent() || !scene.isLoaded())) continue;
        // The length of the path stands in for depth, since a parent's path is the start of its
        // child's: "Rig" with 3 characters beats "Rig/Body" with 8. On a tie the first one found
        // stays.
        if (!found || PathOf(*o).size() < PathOf(*found).size()) found = o.get();
    }
    return found;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

// Holds the callback until OnFrameBegin completes the operation. A failed operation is not queued
// for completion, so its callbacks do not run and the caller has to look at its state.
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
    // One empty slot for each scene of the build order. A null slot means the file has yet to be
    // read, and plans of an earlier project are dropped here.
    plans_.assign(project_.scenes.size(), nullptr);
    // Applied first, because SetRoot below is handed the address of the world's settings.
    ApplyProjectSettings(project_, *world_);
    auto* assets = world_->GetSystem<LevelAssets>();
    if (!assets) assets = &world_->AddSystem<LevelAssets>();
    assets->SetRoot(project_.root, &world_->settings());
}

// LoadNow, LoadScene and Reload check an index through this, because ProgressOf, Plan and Build
// use it on the vectors unchecked.
const BuildScene* SceneManager::BuildSceneAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildOrder()) return nullptr;
    return &project_.scenes[static_cast<size_t>(buildIndex)];
}

std::shared_ptr<LoadProgress> SceneManager::ProgressOf(int buildIndex) const {
    return std::make_shared<LoadProgress>(
        world_, Concat("loading ", project_.scenes[static_cast<size_t>(buildIndex)].name));
}

std::shared_ptr<const ScenePlan> SceneManager::Plan(int buildIndex, LevelReport& report,
                                                    LoadProgress::Span progress) {
    // A checked scene is kept: loading it again (a level reloading itself) reads nothing.
    auto& cached = plans_[static_cast<size_t>(buildIndex)];
    if (cached) return cached;
    auto* assets = world_->GetSystem<LevelAssets>();
    if (!assets) assets = &world_->AddSystem<LevelAssets>();
    SceneLoader loader(assets->store(), world_->settings());
    loader.SetProgress(progress);
    const std::string& path = project_.scenes[static_cast<size_t>(buildIndex)].path;
    // Watching starts before the file is read, so a scene that cannot be planned is watched too.
    assets->store().Watch(path);
    // A report of its own keeps WarnOfPartners from logging again the warnings that the caller's
    // report already holds.
    LevelReport own;
    // This assigns through a reference into plans_, so the slot is filled here. If planning fails
    // it stays null, and the next load reads the file again.
    cached = loader.PlanFile(path, own);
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
        // WarnOfPartners adds to the report it is given, so it gets a copy and the caller's stays
        // as it was.
        LevelReport own = found;
        WarnOfPartners(*plan, own);
        // Its file is the one a reload compares against, as when Plan reads it.
        if (auto* assets = world_->GetSystem<LevelAssets>())
            assets->store().Watch(project_.scenes[static_cast<size_t>(buildIndex)].path);
    }
    // A null plan empties the slot, and the next call to Plan then reads the file.
    plans_[static_cast<size_t>(buildIndex)] = std::move(plan);
}

// What lint warns of, the loader logs once when it first reads the scene; the scene loads.
void SceneManager::WarnOfPartners(const ScenePlan& plan, LevelReport& report) {
    // Asks the running world what the scene itself may lack: a component on a persistent object
    // counts if IsA accepts its type.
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

Scene& SceneManager::Build(int buildIndex, const ScenePlan& plan, LoadProgress::Span progress) {
    const BuildScene& b = project_.scenes[static_cast<size_t>(buildIndex)];
    Scene& scene = world_->CreateScene(b.name, b.path, buildIndex);
    // There is no null check because SetProject adds LevelAssets, and before it there is no scene
    // to build.
    SceneLoader loader(world_->GetSystem<LevelAssets>()->store(), world_->settings());
    loader.SetProgress(progress);
    loader.Build(plan, *world_, scene);
    return scene;
}

void SceneManager::Fail(const LevelReport& report) {
    for (const auto& line : report.PlacedLines(project_.root))
        Log::Error(line);
    // Requests that fail at the end of a frame have no caller to return a report to, so their
    // problems are gathered here.
    failures_.Append(report);
}

Scene* SceneManager::LoadNow(int buildIndex, LoadSceneMode mode, LevelReport& report) {
    if (!BuildSceneAt(buildIndex)) {
        report.Add(project_.file.string(), "/scenes",
                   Concat("build index ", buildIndex, " is not in the build order (it has ",
                          sceneCountInBuildOrder(), " scenes)"));
        return nullptr;
    }
    auto progress = ProgressOf(buildIndex);
    // A plan the check kept is read already: the build is the whole of this load.
    const float planned = plans_[static_cast<size_t>(buildIndex)] ? 0.f : 0.6f;
    // Without a cached plan, reading covers 0 to 0.6 of the progress and building 0.6 to 1. With
    // one, the two spans are 0 to 0 and 0 to 1.
    auto plan = Plan(buildIndex, report, progress->All().Part(0.f, planned));
    // This leaves before anything is unloaded, so the running scenes survive a scene that cannot
    // be planned.
    if (!plan) return nullptr;
    if (mode == LoadSceneMode::Single)
        for (Scene* s : world_->loadedScenes())
            world_->UnloadScene(*s);
    Scene& scene = Build(buildIndex, *plan, progress->All().Part(planned, 1.f));
    // An additive load leaves the active scene as it is.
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
    // Request and caller share the operation, so the load goes on even if the caller drops its
    // pointer.
    r.op = std::make_shared<SceneOperation>(*world_);
    requests_.push_back(r);
    return r.op;
}

Scene* SceneManager::FindLoadedScene(const World& world, std::string_view nameOrPath) {
    // Paths are tried on all loaded scenes before any name, so a scene whose path matches wins
    // over an earlier one that merely has that text as its name.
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
    // A second call for the same scene before the queue is drained gets the first call's operation
    // instead of another request.
    for (const Request& r : requests_)
        if (r.kind == Request::Unload && r.sceneId == scene.id()) return r.op;
    Request r;
    r.kind = Request::Unload;
    // The id is kept instead of a pointer, because an earlier request may unload the scene first;
    // OnEndFrame looks it up again.
    r.sceneId = scene.id();
    r.op = std::make_shared<SceneOperation>(*world_);
    requests_.push_back(r);
    return r.op;
}

// Reads the loaded scenes of the build order again and queues them as one request, but only if
// none of them reports an error. False means nothing was queued and the running scenes stay.
bool SceneManager::Reload() {
    auto* assets = world_->GetSystem<LevelAssets>();
    if (!assets) assets = &world_->AddSystem<LevelAssets>();
    AssetStore& store = assets->store();
    const std::vector<std::string> changed = store.Refresh();
    Request r;
    r.kind = Request::Reload;
    LevelReport report;
    std::vector<std::string> names;
    for (Scene* s : world_->loadedScenes()) {
        const int index = s->buildIndex();
        if (!BuildSceneAt(index)) continue;  // made in code: no file to read it from
        const std::string& path = project_.scenes[static_cast<size_t>(index)].path;
        store.Watch(path);
        // Calls the loader directly, since Plan would hand back the cached plan instead of reading
        // the file.
        SceneLoader loader(store, world_->settings());
        auto progress = ProgressOf(index);
        loader.SetProgress(progress->All().Part(0.f, 0.6f));
        r.scenes.emplace_back(index, loader.PlanFile(path, report));
        names.push_back(s->name());
        // Remembered by build index because the Scene object itself is replaced.
        if (s == world_->activeScene()) r.activeIndex = index;
    }
    // Other scenes read their files again at their next load, whether this reload goes ahead
    // or not: the files on disk are what loads from now on.
    if (!changed.empty())
        for (auto& plan : plans_)
            plan.reset();
    if (r.scenes.empty()) {
        Log::Warning("Reload: no scene of the build order is loaded");
        return false;
    }
    if (!report.ok()) {
        for (const auto& line : report.Lines())
            Log::Error(line);
        Log::Error(Concat("Reload of ", JoinNames(names), " refused (", report.errors().size(),
                          report.errors().size() == 1 ? " problem" : " problems",
                          " above): the running scene is kept"));
        return false;
    }
    // Stored after the reset above, so the next load of these scenes finds the new plans and reads
    // nothing.
    for (auto& [index, plan] : r.scenes)
        plans_[static_cast<size_t>(index)] = plan;
    r.op = std::make_shared<SceneOperation>(*world_);
    requests_.push_back(std::move(r));
    Log::Info(Concat("Reload of ", JoinNames(names),
                     changed.empty() ? std::string(": no file changed")
                                     : Concat(": changed ", JoinNames(changed))));
    return true;
}

std::vector<std::string> SceneManager::ChangedFiles() const {
    auto* assets = world_->GetSystem<LevelAssets>();
    return assets ? assets->store().ChangedFiles() : std::vector<std::string>{};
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
    // The queue is emptied before the work starts, so a request made while scenes unload waits for
    // the next end of frame and does not disturb this loop.
    requests.swap(requests_);
    // A single load or a reload replaces the loaded scenes and whatever earlier requests of
    // this frame would have loaded.
    auto replaceEverything = [this] {
        for (Scene* s : world_->loadedScenes())
            world_->UnloadScene(*s);
        // For two single loads A and B in one frame, A is already in toBuild_ when B has been
        // planned. A is then marked failed and only B is built. If B cannot be planned, this is
        // not reached and A stays.
        for (Request& earlier : toBuild_) {
            earlier.op->failed_ = true;
            earlier.op->done_ = true;
        }
        toBuild_.clear();
    };
    for (Request& r : requests) {
        if (r.kind == Request::Unload) {
            // An earlier request in this loop may have unloaded the scene already; the operation
            // is completed all the same.
            if (Scene* s = world_->FindSceneById(r.sceneId); s && s->isLoaded())
                world_->UnloadScene(*s);
            completedOps_.push_back(r.op);
            continue;
        }
        if (r.kind == Request::Reload) {
            // The place has to be taken before replaceEverything, which unloads the scene the
            // player is in.
            if (SceneObject* player = FindPlayer(*world_, nullptr))
                r.player = PlayerPlace{PathOf(*player), player->transform().position(),
                                       player->transform().rotation()};
            replaceEverything();
            toBuild_.push_back(std::move(r));
            continue;
        }
        LevelReport report;
        // The progress travels with the request: planning here covers 0 to 0.6, and the build at
        // the start of the next frame covers the rest.
        r.progress = ProgressOf(r.buildIndex);
        r.plan = Plan(r.buildIndex, report, r.progress->All().Part(0.f, 0.6f));
        if (!r.plan) {
            // Nothing of it loads; what was loaded stays.
            Fail(report);
            r.op->failed_ = true;
            r.op->done_ = true;
            continue;
        }
        // Old scenes go only once the plan exists. An additive load skips this and joins what is
        // loaded or waiting.
        if (r.mode == LoadSceneMode::Single) replaceEverything();
        toBuild_.push_back(std::move(r));
    }
}

void SceneManager::OnFrameBegin(World&) {
    std::vector<Request> builds;
    builds.swap(toBuild_);
    for (Request& r : builds) {
        if (r.kind == Request::Reload) {
            for (auto& [index, plan] : r.scenes) {
                // The player is put back before anything awakes, so that the rig, the mover and
                // the camera start from there.
                world_->BeginLoad();
                auto progress = ProgressOf(index);
                Scene& scene = Build(index, *plan, progress->All().Part(0.6f, 1.f));
                if (r.player) {
                    SceneObject* player = world_->FindObject(r.player->path);
                    // The same path may exist in another scene, or the edited file may have moved
                    // the player. Only an object of the scene just built will do, and otherwise
                    // the tag decides.
                    if (!player || &player->scene() != &scene) player = FindPlayer(*world_, &scene);
                    if (player) {
                        player->transform().SetPositionAndRotation(r.player->position,
                                                                   r.player->rotation);
                        // Cleared once used, so that further scenes of the same reload leave their
                        // own players where their files put them.
                        r.player.reset();
                    }
                }
                world_->EndLoad();
                // The new scene becomes active only after EndLoad has closed the load that
                // BeginLoad opened.
                if (index == r.activeIndex) world_->SetActiveScene(scene);
            }
            completedOps_.push_back(r.op);
            continue;
        }
        Scene& scene = Build(r.buildIndex, *r.plan,
                             r.progress ? r.progress->All().Part(0.6f, 1.f) : LoadProgress::Span{});
        r.progress.reset();
        if (r.mode == LoadSceneMode::Single) world_->SetActiveScene(scene);
        // Set before the callbacks run, so that they can find the scene through the operation.
        r.op->sceneId_ = scene.id();
        completedOps_.push_back(r.op);
    }
    // This list also holds unloads from OnEndFrame and finished operations that were given a
    // callback late. It is swapped out so that an OnCompleted call from inside a callback lands in
    // the next frame's list.
    std::vector<std::shared_ptr<SceneOperation>> done;
    done.swap(completedOps_);
    // Callbacks may start new operations; those wait for the end of this frame.
    for (auto& op : done) {
        op->done_ = true;
        // The callbacks are moved out first because one of them may add another to the same
        // operation, which would otherwise change the list during the loop. Each one runs once.
        auto callbacks = std::move(op->callbacks_);
        op->callbacks_.clear();
        for (auto& cb : callbacks)
            cb(*op);
    }
}

}  // namespace waymark

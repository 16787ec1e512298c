#pragma once
// A running game: scenes and their objects, the component lifecycle, game time, the scheduler,
// and the engine systems (physics, input, rendering, ...) that hook into the frame.
//
// One frame, in order (Step):
//   1. time advances; systems sample devices             (WorldSystem::OnFrameBegin)
//   2. zero or more fixed steps: FixedUpdate, then systems (OnFixedStep: physics, callbacks);
//      then systems place what they show between steps (OnFixedStepsDone: interpolated bodies)
//   3. components that have not started start
//   4. Update: first every packed step of every type counts (the timers), then the Updates and
//      Ticks, type by type in registry order (by name). That order is no contract: a countdown
//      started, or an already started component enabled, during this step takes its first
//      step on the next frame, whichever types are involved and whatever their names
//      (components enabled now still take this frame's LateUpdate)
//   5. delayed calls run, routines resume
//   6. systems advance (OnAfterUpdate: tweens), LateUpdate, then OnLateUpdate
//   7. pending destroys take effect, then OnEndFrame (scene loads), then OnRender
//
// At every hook, systems run in their declared order (SystemOrder: phase, then place), not in
// the order something first asked for them:
//   Scenes        0  SceneManager       loads built at a frame's start, requests applied at its end
//                10  LevelAssets        (no frame hooks)
//                20  SaveKeeper         kept values written at a frame's end when they changed
//                30  LoadFeedback       (no frame hooks: where load progress is shown)
//   Input         0  InputScriptPlayer  a script's lines for this frame, before devices are read
//                10  InputSystem        devices sampled
//                20  PointerSystem      (pointer presses, from the input system's frame hook)
//                30  InterfaceSystem    (focus and navigation, from the same hook)
//   Simulation    0  PhysicsWorld       fixed steps, contacts, interpolated placement
//                10  NavSystem          agents advance after Update
//                20  TweenSystem        tweens advance after Update
//   Presentation  0  AnimationSystem    poses after LateUpdate
//                10  AudioSystem        sources follow their objects, once posed
//                20  RenderSystem       visibility and drawing
//   Tools         0  NavDebugView       paths drawn over the scene

#include <algorithm>
#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "waymark/core/AppContext.h"
#include "waymark/core/BatchList.h"
#include "waymark/core/ClassWide.h"
#include "waymark/core/Math.h"
#include "waymark/core/ProjectSettings.h"
#include "waymark/core/Ref.h"
#include "waymark/core/Scene.h"
#include "waymark/core/Scheduler.h"
#include "waymark/core/Time.h"

namespace waymark {

class Component;
class LogSink;
class SceneObject;
class Transform;
class World;
struct TypeInfo;

/// The band of the frame a system serves (see the table at the top of this file).
enum class SystemPhase : uint8_t { Scenes, Input, Simulation, Presentation, Tools };

/// Where a system stands among the others at every hook: by phase, then by place (lower first).
struct SystemOrder {
    SystemPhase phase = SystemPhase::Tools;
    int place = 0;
    friend auto operator<=>(const SystemOrder&, const SystemOrder&) = default;
};

/// An engine service attached to a world that takes part in the frame. A system class declares
/// `static constexpr SystemOrder kOrder`, its row in the frame table above.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnFrameBegin(World&) {}
    virtual void OnFixedStep(World&, float /*dt*/) {}
    /// Once a frame after its fixed steps (if any), before starts and updates.
    virtual void OnFixedStepsDone(World&) {}
    virtual void OnAfterUpdate(World&, float /*dt*/) {}
    virtual void OnLateUpdate(World&) {}
    virtual void OnEndFrame(World&) {}
    virtual void OnRender(World&) {}
    /// Called just before an object's components are destroyed.
    virtual void OnObjectDestroyed(World&, SceneObject&) {}
    /// Called when a scene starts unloading (its objects are destroyed at the end of the frame).
    virtual void OnSceneUnloaded(World&, Scene&) {}

    /// This system's row in the frame table (its class's kOrder).
    SystemOrder order() const { return systemOrder_; }

private:
    friend class World;
    SystemOrder systemOrder_;
};

class World {
public:
    /// A world with an application context of its own.
    World();
    /// A world given the application's context, whose class-wide values it uses (and keeps
    /// after the world ends).
    explicit World(AppContext& app);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world that runs now: the last one created, stepped, loaded into or added to (its
    /// log frame, class-wide and world-local values are the ones in use); nullptr when none
    /// exists.
    static World* Current() { return current_; }
    /// Makes this the running world; every entry point (Step, loads, creating objects) does.
    void MakeCurrent() { SetCurrent(this); }
    /// The table that hands out the handles of this world's objects.
    HandleTable& handles() { return *handles_; }
    /// The application context whose class-wide values this world uses.
    AppContext& app() { return *app_; }
    /// Counts transform changes in this world, so that a system can tell whether anything moved.
    uint64_t transformChangeCount() const { return transformChanges_; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    /// The project's settings (layer names, physics choices); the loader fills them in.
    ProjectSettings& settings() { return settings_; }
    const ProjectSettings& settings() const { return settings_; }

    // Scenes.
    /// Adds an empty loaded scene; the first one becomes the active scene.
    Scene& CreateScene(std::string name, std::string path = {}, int buildIndex = -1);
    /// The area of objects kept across scene loads; not counted among loaded scenes.
    Scene& persistentScene() { return *persistent_; }
    /// Loaded scenes in load order, without the persistent area and scenes being unloaded.
    std::vector<Scene*> loadedScenes() const;
    size_t loadedSceneCount() const;
    Scene* activeScene() const { return active_; }
    void SetActiveScene(Scene& scene);
    /// Starts unloading: the scene stops counting as loaded now; its objects are destroyed at
    /// the end of the frame and the scene goes with them.
    void UnloadScene(Scene& scene);
    Scene* FindSceneById(uint32_t id) const;

    // Objects.
    /// Creates an active object in `scene` (default: the active scene) under `parent`.
    SceneObject& CreateObject(std::string name, Scene* scene = nullptr,
                              Transform* parent = nullptr);
    /// Destroys the object and its descendants at the end of the frame.
    void Destroy(SceneObject& object);
    /// Destroys one component at the end of the frame.
    void Destroy(Component& component);
    /// Moves a root object (and its subtree) into the persistent area.
    void DontDestroyOnLoad(SceneObject& object);
    /// Copies an object with its descendants, components and field values. References that
    /// lead inside the copied hierarchy are re-pointed to the copy. The copy lands under
    /// `parent` (or at the root of the active scene) with the original's local placement.
    SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
    /// Same, placed at a world position and rotation.
    SceneObject& Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                             Transform* parent = nullptr);
    /// Every object of every scene (loaded, persistent, being unloaded), in no promised order.
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    /// An object found by a path of names from a scene root ("Player/CameraRoot"), searching the
    /// loaded scenes and then the persistent area. Like every finder it skips objects being
    /// destroyed.
    SceneObject* FindObject(std::string_view path) const;
    /// The same for a call made by path (an input script's or console's `call`): an object
    /// destroyed this frame is still found, after any that is not being destroyed, since
    /// destroying takes effect at the end of the frame and event lists reach it until then.
    SceneObject* FindObjectToCall(std::string_view path) const;
    /// The same, in the persistent area only.
    SceneObject* FindPersistentObject(std::string_view path) const;

    /// Any enabled component of type T on an active object of the loaded scenes or the
    /// persistent area; nullptr when there is none. While a load awakes its components, those
    /// still waiting for their Awake count already: a component finds its partners in Awake
    /// whatever their order in the file.
    template <class T>
    T* FindAny() const;
    template <class T>
    void FindAll(std::vector<T*>& out) const;

    /// The objects whose transforms asked to be noted (Transform::NoteMoves) and have moved
    /// since the last call, in the order they moved; an object may come more than once, and one
    /// destroyed since reads empty. The render system's cache of world boxes is their reader.
    void TakeMovedObjects(std::vector<Ref<SceneObject>>& out);

    // Loads. Objects and components created between BeginLoad and EndLoad do not awake until
    // EndLoad, so that every object exists and every reference is resolved first.
    void BeginLoad();
    void EndLoad();
    /// Throws away everything created since BeginLoad without running any of it.
    void AbortLoad();
    bool loading() const { return loadDepth_ > 0; }

    // Frames.
    /// Runs one frame of `realDt` real seconds.
    void Step(float realDt);
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Systems.
    template <class S>
    S* GetSystem() const;
    template <class S, class... Args>
    S& AddSystem(Args&&... args);
    /// The system of type S, created on first use.
    template <class S>
    S& EnsureSystem();

private:
    SceneObject* FindByPath(std::string_view path, bool destroying) const;
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    friend class Log;

    struct TypeBatch {
        BatchList update, fixed, late;
        bool dirty = false;
    };

    /// What FindAny finds: enabled, live or about to be (awaking later in the same pass).
    static bool Findable(const Component& c);
    void Register(SceneObject& object);
    void OnComponentAttached(Component& c);
    void ActivateComponent(Component& c);    // the component just became live
    void DeactivateComponent(Component& c);  // the component just stopped being live
    void Awaken(Component& c);
    void RefreshLive(Component& c);
    void QueueStart(Component& c);
    void RunStarts();
    void RunBatches(int which);
    void CompactBatches();
    void ProcessDestroys();
    void DestroyNow(SceneObject& object);
    void EndObjects(const std::vector<Ref<SceneObject>>& objects);  // as DestroyNow's callbacks
    void DestroyComponentNow(Component& c);
    void RemoveObject(SceneObject& object);
    void MoveToScene(SceneObject& object, Scene& scene);
    void NoteMoved(SceneObject& object);
    void AddToBatches(Component& c);
    void JoinAfterUpdate();  // the components enabled during Update join their batches
    void RemoveFromBatches(Component& c);
    TypeBatch& BatchOf(const TypeInfo& type);

    friend detail::ContextValues& detail::WorldValues(World&);
    static void SetCurrent(World* world) {
        current_ = world;
        HandleTable::SetCurrent(world ? *world->handles_ : HandleTable::Unowned());
    }
    static inline World* current_ = nullptr;
    HandleTable* handles_ = &HandleTable::Open();
    uint64_t nextCreation_ = 1;  // the creation order of the next object
    // First, so that they outlive everything the world holds: components reach them as they go.
    std::unique_ptr<AppContext> ownApp_;
    AppContext* app_;
    detail::ContextValues locals_;
    uint64_t transformChanges_ = 0;
    std::vector<LogSink*> logSinks_;  // those that receive this world's lines alone

    Time time_;
    Scheduler scheduler_{time_};
    ProjectSettings settings_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_ = nullptr;
    Scene* active_ = nullptr;
    uint32_t nextSceneId_ = 1;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<SceneObject>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    std::vector<TypeBatch> batches_;       // by TypeInfo::index
    std::vector<Ref<SceneObject>> moved_;  // see TakeMovedObjects
    bool updating_ = false;                // the Update step is running
    std::vector<Ref<Component>> joinAfterUpdate_;

    int loadDepth_ = 0;
    std::vector<Ref<Component>> loadComponents_;
    std::vector<Ref<SceneObject>> loadObjects_;

    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unordered_map<std::type_index, WorldSystem*> systemsByType_;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
    bool startRunawayReported_ = false;  // RunStarts' bound was reached (reported once)
};

template <class S>
S* World::GetSystem() const {
    auto it = systemsByType_.find(std::type_index(typeid(S)));
    return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
}

template <class S, class... Args>
S& World::AddSystem(Args&&... args) {
    static_assert(std::is_same_v<std::remove_cv_t<decltype(S::kOrder)>, SystemOrder>,
                  "a system declares its place in the frame: static constexpr SystemOrder kOrder");
    auto owned = std::make_unique<S>(std::forward<Args>(args)...);
    S& s = *owned;
    static_cast<WorldSystem&>(s).systemOrder_ = S::kOrder;
    systemsByType_[std::type_index(typeid(S))] = &s;
    // After every system of the same or an earlier place, so that equal places keep the order
    // they were added in.
    auto at = std::upper_bound(systems_.begin(), systems_.end(), S::kOrder,
                               [](SystemOrder o, const auto& other) { return o < other->order(); });
    systems_.insert(at, std::move(owned));
    return s;
}

template <class S>
S& World::EnsureSystem() {
    if (S* s = GetSystem<S>()) return *s;
    return AddSystem<S>();
}

}  // namespace waymark

#include "waymark/core/SceneObject.h"

namespace waymark {

inline bool World::Findable(const Component& c) {
    // Not yet awoken on an active object, outside an unfinished load: its Awake comes later in
    // the pass that is running (a load's end, an activation).
    return c.live_ || (!c.awoken_ && !c.inBatch_ && c.enabled_ && !c.destroyPending_);
}

template <class T>
T* World::FindAny() const {
    for (const auto& o : objects_) {
        if (!o->activeInHierarchy() || o->destroyPending() || !o->scene().isLoaded()) continue;
        for (const auto& c : o->components())
            if (Findable(*c))
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
void World::FindAll(std::vector<T*>& out) const {
    for (const auto& o : objects_) {
        if (!o->activeInHierarchy() || o->destroyPending() || !o->scene().isLoaded()) continue;
        for (const auto& c : o->components())
            if (Findable(*c))
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

}  // namespace waymark

#pragma once
// A running game: scenes and their objects, the component lifecycle, game time, the scheduler,
// and the engine systems (physics, input, rendering, ...) that hook into the frame.
//
// One frame, in order (Step):
//   1. time advances; systems sample devices             (WorldSystem::OnFrameBegin)
//   2. zero or more fixed steps: FixedUpdate, then systems (OnFixedStep: physics, callbacks);
//      then systems place what they show between steps (OnFixedStepsDone: interpolated bodies)
//   3. components that have not started start
//   4. Update
//   5. delayed calls run, routines resume
//   6. systems advance (OnAfterUpdate: tweens), LateUpdate, then OnLateUpdate
//   7. pending destroys take effect, then OnEndFrame (scene loads), then OnRender

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "waymark/core/BatchList.h"
#include "waymark/core/Math.h"
#include "waymark/core/ProjectSettings.h"
#include "waymark/core/Ref.h"
#include "waymark/core/Scene.h"
#include "waymark/core/Scheduler.h"
#include "waymark/core/Time.h"

namespace waymark {

class Component;
class SceneObject;
class Transform;
class World;
struct TypeInfo;

/// An engine service attached to a world that takes part in the frame.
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
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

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
    void DestroyComponentNow(Component& c);
    void RemoveObject(SceneObject& object);
    void MoveToScene(SceneObject& object, Scene& scene);
    void NoteMoved(SceneObject& object);
    void AddToBatches(Component& c);
    void RemoveFromBatches(Component& c);
    TypeBatch& BatchOf(const TypeInfo& type);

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
    std::vector<TypeBatch> batches_;  // by TypeInfo::index
    std::vector<Ref<SceneObject>> moved_;  // see TakeMovedObjects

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
    auto owned = std::make_unique<S>(std::forward<Args>(args)...);
    S& s = *owned;
    systemsByType_[std::type_index(typeid(S))] = &s;
    systems_.push_back(std::move(owned));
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

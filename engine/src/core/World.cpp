/*
 * Owns the scenes, objects and systems of one world and drives them frame by frame through Step. A
 * component is attached, awoken, made live and started, and only then enters the per-type lists
 * that RunBatches passes to its type's functions. Destroy marks and queues; ProcessDestroys runs
 * the final callbacks and frees the memory late in the frame. BeginLoad and EndLoad hold back
 * Awake until all that belongs to a load exists. Since callbacks may create or destroy almost
 * anything, the queues hold Ref handles that are looked up again before use.
 */
#include "waymark/core/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "waymark/core/Component.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/events/EventList.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

namespace {
enum BatchKind { kUpdate, kFixed, kLate };
}

namespace detail {
namespace {
// What code that runs with no world uses (tools, tests before their world exists).
ContextValues& Unowned(bool worldLocal) {
    static ContextValues app, world;
    return worldLocal ? world : app;
}
}  // namespace

ContextValues& CurrentAppValues() {
    World* w = World::Current();
    return w ? w->app().values() : Unowned(false);
}

ContextValues& CurrentWorldValues() {
    World* w = World::Current();
    return w ? WorldValues(*w) : Unowned(true);
}

ContextValues& WorldValues(World& world) {
    return world.locals_;
}

ContextValues& AppValues(AppContext& app) {
    return app.values();
}
}  // namespace detail

// The delegated constructor has stored the new context in app_ by the time the body runs, and
// ownApp_ then takes ownership. A context passed in by the caller is not owned.
World::World() : World(*new AppContext) {
    ownApp_.reset(app_);
}

World::World(AppContext& app) : app_(&app) {
    MakeCurrent();
    // The persistent scene is made first and kept out of the loaded scenes, so it cannot become
    // the active scene or be unloaded.
    scenes_.push_back(
        std::make_unique<Scene>(*this, nextSceneId_++, "DontDestroyOnLoad", "", -1, true));
    persistent_ = scenes_.back().get();
    batches_.resize(TypeRegistry::Get().types().size());
}

World::~World() {
    // The teardown runs in this world; the one that ran before runs again afterwards.
    World* previous = current_ == this ? nullptr : current_;
    MakeCurrent();
    // A world ends as a level unload does: systems hear of every object, every live component
    // is disabled, then every awoken one destroyed, while the systems still exist; only then
    // does memory go. Callbacks may create objects; those are torn down in a later round.
    for (int round = 0; round < 8; ++round) {
        // endSeen_ limits a round to objects not yet torn down. Eight rounds bound the work when
        // callbacks keep creating new ones.
        std::vector<Ref<SceneObject>> all;
        for (const auto& o : objects_)
            if (!o->endSeen_) all.emplace_back(o.get());
        if (all.empty()) break;
        for (auto& r : all)
            if (SceneObject* o = r.Get()) {
                o->endSeen_ = true;
                // Marking every component before the first callback keeps RefreshLive from
                // enabling one again during the teardown.
                for (const auto& c : o->components_) {
                    c->destroyPending_ = true;
                    RemoveFromBatches(*c);
                }
            }
        EndObjects(all);
    }
    // Routines' frames may hold references into components: stop them before the objects go.
    for (const auto& o : objects_)
        for (const auto& c : o->components())
            scheduler_.StopAll(*c);
    // Children before parents, so that no transform outlives the objects it points at.
    std::stable_sort(objects_.begin(), objects_.end(), [](const auto& a, const auto& b) {
        auto depth = [](const SceneObject& o) {
            int d = 0;
            for (const Transform* t = o.transform().parent(); t; t = t->parent())
                ++d;
            return d;
        };
        return depth(*a) > depth(*b);
    });
    // All links are cut before the first object is freed, so no transform is left holding a
    // pointer to one that has gone.
    for (auto& o : objects_) {
        for (Transform* c : o->transform_.children_)
            c->parent_ = nullptr;
        o->transform_.children_.clear();
    }
    objects_.clear();
    systems_.clear();
    // A sink may outlive the world, so its pointer back is cleared.
    for (LogSink* sink : logSinks_)
        sink->world_ = nullptr;
    Log::frame_ = time_.frameCount;  // lines written after the world keep its last frame
    HandleTable::Close(*handles_);
    SetCurrent(previous);
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene& World::CreateScene(std::string name, std::string path, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(*this, nextSceneId_++, std::move(name),
                                              std::move(path), buildIndex, false));
    Scene& s = *scenes_.back();
    // A new scene becomes active only when there is no active one; otherwise the current choice
    // stands.
    if (!active_) active_ = &s;
    return s;
}

std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_)
        if (!s->isPersistent() && s->isLoaded()) out.push_back(s.get());
    return out;
}

// Counts without building the vector. The condition has to stay the same as in loadedScenes.
size_t World::loadedSceneCount() const {
    size_t n = 0;
    for (const auto& s : scenes_)
        if (!s->isPersistent() && s->isLoaded()) ++n;
    return n;
}

// A persistent or unloaded scene is refused with a logged error, and the previous active scene
// stays.
void World::SetActiveScene(Scene& scene) {
    WAYMARK_ASSERT(&scene.world() == this, "scene of another world");
    if (scene.isPersistent() || !scene.isLoaded()) {
        Log::Error(Concat("SetActiveScene: scene \"", scene.name(), "\" is not loaded"));
        return;
    }
    active_ = &scene;
}

// Systems are told while the objects still exist. Only roots are passed to Destroy, as it marks
// their children too. The Scene itself is freed by ProcessDestroys, once no object refers to it.
void World::UnloadScene(Scene& scene) {
    if (scene.isPersistent() || !scene.isLoaded()) return;
    scene.MarkUnloading();
    for (auto& s : systems_)
        s->OnSceneUnloaded(*this, scene);
    for (const auto& o : objects_)
        if (&o->scene() == &scene && !o->transform().parent()) Destroy(*o);
    // The earliest scene still loaded takes over. With none left active_ stays null, and the next
    // CreateObject without a scene or parent makes a new one.
    if (active_ == &scene) {
        active_ = nullptr;
        for (const auto& s : scenes_)
            if (!s->isPersistent() && s->isLoaded()) {
                active_ = s.get();
                break;
            }
    }
}

Scene* World::FindSceneById(uint32_t id) const {
    for (const auto& s : scenes_)
        if (s->id() == id) return s.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject& World::CreateObject(std::string name, Scene* scene, Transform* parent) {
    MakeCurrent();
    // A parent's scene wins even over a scene passed in, because a tree lies in one scene. After
    // that come the given scene, the active one and finally a new "Untitled" scene.
    if (parent) scene = &parent->object().scene();
    if (!scene) scene = active_;
    if (!scene) scene = &CreateScene("Untitled");
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(*scene, std::move(name)));
    SceneObject& o = *owned;
    o.seq_ = nextCreation_++;
    // The object's position in objects_, which lets RemoveObject work without a search. It has to
    // be updated whenever the object moves in that vector.
    o.worldIndex_ = static_cast<uint32_t>(objects_.size());
    objects_.push_back(std::move(owned));
    if (parent) {
        // Linking by hand is enough here: a new object has no world placement to preserve and no
        // components whose state must be refreshed.
        o.transform_.parent_ = parent;
        parent->children_.push_back(&o.transform_);
        o.activeInHierarchy_ = parent->object().activeInHierarchy();
    }
    // Noted so that AbortLoad can take back what an unfinished load has created.
    if (loadDepth_ > 0) loadObjects_.emplace_back(&o);
    return o;
}

// The object stays in memory, and its OnDisable and OnDestroy wait, until ProcessDestroys runs.
// Calling this again before then does nothing.
void World::Destroy(SceneObject& object) {
    if (object.destroyPending_) return;
    // Mark the whole subtree: nothing in it updates again, and finders skip it.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroyPending_ = true;
        for (const auto& c : o->components_) {
            c->destroyPending_ = true;
            RemoveFromBatches(*c);
        }
        for (Transform* t : o->transform_.children_)
            stack.push_back(&t->object());
    }
    // Only the top object is queued, since DestroyNow gathers its subtree anew. If a child was
    // queued earlier on its own, it is simply handled first.
    pendingDestroyObjects_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    RemoveFromBatches(component);
    pendingDestroyComponents_.emplace_back(&component);
}

void World::DontDestroyOnLoad(SceneObject& object) {
    // Climbs to the root because UnloadScene destroys a scene by its roots: a child moved alone
    // would still go with its tree.
    SceneObject* root = &object;
    while (root->transform().parent())
        root = &root->transform().parent()->object();
    MoveToScene(*root, *persistent_);
}

void World::NoteMoved(SceneObject& object) {
    moved_.emplace_back(object);
}

// The caller's emptied vector becomes the next moved_ list, so its capacity is reused. An object
// can occur more than once if its placement was read between two changes, and a Ref may have
// become empty by now.
void World::TakeMovedObjects(std::vector<Ref<SceneObject>>& out) {
    out.clear();
    out.swap(moved_);
}

// Can stop at an object already in the target scene, since its children are then there as well.
void World::MoveToScene(SceneObject& object, Scene& scene) {
    if (&object.scene() == &scene) return;
    object.scene_ = &scene;
    for (Transform* c : object.transform_.children_)
        MoveToScene(c->object(), scene);
}

SceneObject* World::FindObject(std::string_view path) const {
    return FindByPath(path, false);
}

SceneObject* World::FindObjectToCall(std::string_view path) const {
    return FindByPath(path, true);
}

// Searches the loaded scenes in creation order and the persistent scene after them. A root that
// matches by name but lacks the rest of the path does not end the search: with two roots "A", the
// second can still supply "A/B".
SceneObject* World::FindByPath(std::string_view path, bool destroying) const {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    // "Castle/Gate/Lever" splits into "Castle" and "Gate/Lever". For a bare root name the rest is
    // empty, and Transform::Find then returns the root itself.
    std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    auto search = [&](const Scene* scene, bool pending) -> SceneObject* {
        for (SceneObject* r : scene->rootObjects()) {
            if (r->name() != rootName || r->destroyPending() != pending) continue;
            if (Transform* t = r->transform().Find(rest)) return &t->object();
        }
        return nullptr;
    };
    // An object destroyed this frame comes after any that is not being destroyed.
    for (bool pending : {false, true}) {
        // The second pass, over roots being destroyed, is for FindObjectToCall; FindObject ends
        // here.
        if (pending && !destroying) break;
        for (Scene* s : loadedScenes())
            if (SceneObject* o = search(s, pending)) return o;
        if (SceneObject* o = search(persistent_, pending)) return o;
    }
    return nullptr;
}

// Looks in the persistent scene alone, so an object of the same path in a loaded scene cannot be
// returned in its place.
SceneObject* World::FindPersistentObject(std::string_view path) const {
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    for (SceneObject* r : persistent_->rootObjects()) {
        if (r->name() != rootName || r->destroyPending()) continue;
        if (Transform* t = r->transform().Find(rest)) return &t->object();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Copies

SceneObject& World::Instantiate(const SceneObject& original, Transform* parent) {
    // Maps each copied object and component to its copy. The fields are repointed with it after
    // the whole tree has been built.
    CopyMap map;
    std::vector<std::pair<const Component*, Component*>> components;
    BeginLoad();
    auto copyTree = [&](auto& self, const SceneObject& src, Transform* under) -> SceneObject& {
        SceneObject& dst = CreateObject(src.name(), under ? nullptr : active_, under);
        dst.tag_ = src.tag_;
        dst.layer_ = src.layer_;
        dst.activeSelf_ = src.activeSelf_;
        // CreateObject looked at the parent alone; the source's own switch counts too. This must
        // be right before the children are copied, as they read it from here.
        dst.activeInHierarchy_ = src.activeSelf_ && (!under || under->object().activeInHierarchy());
        dst.transform_.SetLocalPositionAndRotation(src.transform_.localPosition(),
                                                   src.transform_.localRotation());
        dst.transform_.SetLocalScale(src.transform_.localScale());
        map[&src] = &dst;
        for (const auto& c : src.components_) {
            if (c->destroyPending_) continue;
            Component& copy = dst.AddComponent(c->type());
            // Set while the load still holds back Awake, so a component disabled in the original
            // does not get OnEnable in the copy.
            copy.enabled_ = c->enabled_;
            map[c.get()] = &copy;
            components.emplace_back(c.get(), &copy);
        }
        for (Transform* child : src.transform_.children_)
            self(self, child->object(), &dst.transform_);
        return dst;
    };
    SceneObject& root = copyTree(copyTree, original, parent);
    // Only the root is renamed, "Lamp" to "Lamp(Clone)". The children keep their names, so paths
    // below the root still lead to the same places.
    root.SetName(original.name() + "(Clone)");
    // Fields wait for a second pass because a reference may lead to any part of the tree,
    // including parts copied later. The map is complete only now.
    for (auto [src, dst] : components) {
        for (const FieldInfo& f : src->type().fields)
            f.type->copy(f.address(dst), f.address(const_cast<Component*>(src)));
        RepointCopiedFields(dst->type().fields, dst, map);
    }
    EndLoad();
    return root;
}

SceneObject& World::Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                                Transform* parent) {
    // Place the copy before it awakes, so that Awake sees its final placement.
    BeginLoad();
    // The inner call raises the load depth and lowers it again, but not to 0, so no component
    // awakes before the placement below is set.
    SceneObject& copy = Instantiate(original, parent);
    copy.transform().SetPositionAndRotation(position, rotation);
    EndLoad();
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void World::OnComponentAttached(Component& c) {
    MakeCurrent();
    // During a load inBatch_ blocks Awaken until EndLoad clears it. Outside a load the component
    // awakes at once, or, if its object is inactive, when RefreshLive sees the object activated.
    if (loadDepth_ > 0) {
        c.inBatch_ = true;
        loadComponents_.emplace_back(&c);
        return;
    }
    if (c.object().activeInHierarchy()) Awaken(c);
}

void World::Awaken(Component& c) {
    if (c.awoken_ || c.inBatch_) return;
    // Set before the call: if Awake switches its own object off and on, RefreshLive must not run
    // Awake a second time.
    c.awoken_ = true;
    c.Awake();
    RefreshLive(c);
}

// Brings live_ in line with what the component should be now. The flag changes before the callback
// in both directions, so a nested call from OnEnable or OnDisable sees the new state and does not
// repeat the callback.
void World::RefreshLive(Component& c) {
    if (!c.awoken_) {
        if (!c.inBatch_ && c.object().activeInHierarchy()) Awaken(c);
        return;
    }
    bool shouldLive = c.enabled_ && c.object().activeInHierarchy() && !c.destroyPending_;
    if (shouldLive && !c.live_) {
        c.live_ = true;
        c.OnEnable();
        if (!c.live_) return;  // OnEnable disabled it again
        // Start comes before the first update: a component enabled for the first time is queued
        // for it, while one enabled again later goes straight back to its lists.
        if (!c.started_)
            QueueStart(c);
        else
            AddToBatches(c);
    } else if (!shouldLive && c.live_) {
        c.live_ = false;
        RemoveFromBatches(c);
        c.OnDisable();
    }
}

// The flag keeps a component in the queue once, even if it is disabled and enabled again before
// its Start has run.
void World::QueueStart(Component& c) {
    if (c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.emplace_back(&c);
}

void World::RunStarts() {
    // Starts may add components that want starting too; take them in the same pass, for a
    // bounded number of rounds: an object that spawns a copy of itself at start would never
    // let the frame end. What is left starts on the next frame.
    constexpr int kMaxRounds = 64;
    for (int round = 0; !pendingStart_.empty(); ++round) {
        if (round == kMaxRounds) {
            if (!startRunawayReported_)
                Log::Error(Concat("Starts kept creating components to start (", kMaxRounds,
                                  " rounds in one frame); the rest start on the next frame"));
            startRunawayReported_ = true;
            return;
        }
        std::vector<Ref<Component>> batch;
        // The queue is swapped out because Start may add to pendingStart_ while this round is
        // being walked.
        batch.swap(pendingStart_);
        for (auto& r : batch) {
            Component* c = r.Get();
            if (!c) continue;
            // Cleared before the checks: a component skipped because it is disabled can then be
            // queued again by its next enable.
            c->startQueued_ = false;
            if (c->started_ || !c->live_ || c->destroyPending_) continue;
            c->started_ = true;
            c->Start();
            // Start may have disabled or destroyed its own component, so the state is read again.
            if (c->live_ && !c->destroyPending_) AddToBatches(*c);
        }
    }
}

World::TypeBatch& World::BatchOf(const TypeInfo& type) {
    // Makes room for types registered after the constructor sized the table.
    if (type.index >= batches_.size()) batches_.resize(type.index + 1);
    return batches_[type.index];
}

void World::AddToBatches(Component& c) {
    if (updating_) {
        // Whatever the types' order, a component joining during Update steps from the next
        // frame.
        joinAfterUpdate_.emplace_back(&c);
        return;
    }
    const TypeInfo& t = c.type();
    TypeBatch& b = BatchOf(t);
    // UINT32_MAX means "not in this list", which makes a second add harmless. A type without an
    // update function gets no entry.
    if (t.updateBatch && c.updateSlot_ == UINT32_MAX) {
        if (t.packedSize) {
            // The packed state moves into the table; the component's copy waits until it leaves.
            const size_t at = b.update.packed.size();
            b.update.packed.resize(at + t.packedSize);
            std::memcpy(b.update.packed.data() + at, t.packedOwn(&c), t.packedSize);
        }
        c.updateSlot_ = static_cast<uint32_t>(b.update.items.size());
        b.update.items.push_back(&c);
    }
    if (t.fixedUpdateBatch && c.fixedSlot_ == UINT32_MAX) {
        c.fixedSlot_ = static_cast<uint32_t>(b.fixed.items.size());
        b.fixed.items.push_back(&c);
    }
    if (t.lateUpdateBatch && c.lateSlot_ == UINT32_MAX) {
        c.lateSlot_ = static_cast<uint32_t>(b.late.items.size());
        b.late.items.push_back(&c);
    }
}

// Must run after updating_ is cleared, or AddToBatches would just queue the components again. They
// may have been disabled or destroyed since they were queued, so their state is tested once more.
void World::JoinAfterUpdate() {
    std::vector<Ref<Component>> joining;
    joining.swap(joinAfterUpdate_);
    for (auto& r : joining)
        if (Component* c = r.Get(); c && c->live_ && c->started_ && !c->destroyPending_)
            AddToBatches(*c);
}

// Entries are set to null, not erased, so that a batch loop in progress keeps its indices and
// count. Until CompactBatches closes the gaps, a batch function can therefore meet null items and
// has to skip them.
void World::RemoveFromBatches(Component& c) {
    const TypeInfo& t = c.type();
    TypeBatch& b = BatchOf(t);
    if (c.updateSlot_ != UINT32_MAX) {
        // While the component was listed, the table held its current packed state; copy it back
        // before the slot is given up.
        if (t.packedSize)
            std::memcpy(t.packedOwn(&c), b.update.packedAt(c.updateSlot_, t.packedSize),
                        t.packedSize);
        b.update.items[c.updateSlot_] = nullptr;
        c.updateSlot_ = UINT32_MAX;
        b.dirty = true;
    }
    if (c.fixedSlot_ != UINT32_MAX) {
        b.fixed.items[c.fixedSlot_] = nullptr;
        c.fixedSlot_ = UINT32_MAX;
        b.dirty = true;
    }
    if (c.lateSlot_ != UINT32_MAX) {
        b.late.items[c.lateSlot_] = nullptr;
        c.lateSlot_ = UINT32_MAX;
        b.dirty = true;
    }
}

void World::CompactBatches() {
    for (TypeBatch& b : batches_) {
        if (!b.dirty) continue;
        b.dirty = false;
        // Moves the remaining entries down in their order: A, null, C becomes A, C, and the slot
        // of C changes from 2 to 1.
        auto compact = [](BatchList& list, uint32_t Component::*slot) {
            // Packed state moves with its component (an empty table has no state to move).
            const size_t stride = list.items.empty() ? 0 : list.packed.size() / list.items.size();
            // A list without packed state has a stride of 0 and skips the copying.
            size_t w = 0;
            for (size_t r = 0; r < list.items.size(); ++r) {
                if (!list.items[r]) continue;
                if (stride && w != r)
                    std::memcpy(list.packedAt(w, stride), list.packedAt(r, stride), stride);
                list.items[w] = list.items[r];
                // The component's own slot number has to follow, because RemoveFromBatches clears
                // the entry by it.
                list.items[w]->*slot = static_cast<uint32_t>(w);
                ++w;
            }
            list.items.resize(w);
            list.packed.resize(w * stride);
        };
        compact(b.update, &Component::updateSlot_);
        compact(b.fixed, &Component::fixedSlot_);
        compact(b.late, &Component::lateSlot_);
    }
}

// Runs type by type in registry order, not object by object. A type's index is its position in
// both tables.
void World::RunBatches(int which) {
    const auto& types = TypeRegistry::Get().types();
    // Every type's packed state is advanced before the first updateBatch, so an update that reads
    // another type's state finds it already at this frame.
    if (which == kUpdate)
        for (size_t i = 0; i < batches_.size() && i < types.size(); ++i)
            if (types[i]->packedAdvance && !batches_[i].update.items.empty())
                types[i]->packedAdvance(batches_[i].update, batches_[i].update.items.size(),
                                        time_.deltaTime);
    for (size_t i = 0; i < batches_.size() && i < types.size(); ++i) {
        TypeBatch& b = batches_[i];
        const TypeInfo& t = *types[i];
        // Components enabled during the loop join it next frame: the count is taken up front.
        switch (which) {
            case kUpdate:
                // A list has items only if its type has the function, as AddToBatches checks, so
                // the pointer needs no test here.
                if (!b.update.items.empty())
                    t.updateBatch(b.update, b.update.items.size(), time_.deltaTime);
                break;
            case kFixed:
                // Step has put the length of the fixed step into deltaTime for the time of this
                // call.
                if (!b.fixed.items.empty())
                    t.fixedUpdateBatch(b.fixed, b.fixed.items.size(), time_.deltaTime);
                break;
            case kLate:
                if (!b.late.items.empty())
                    t.lateUpdateBatch(b.late, b.late.items.size(), time_.deltaTime);
                break;
        }
    }
}

void World::BeginLoad() {
    MakeCurrent();
    // Loads may nest; only the EndLoad that brings the depth back to 0 lets components awake.
    ++loadDepth_;
}

void World::EndLoad() {
    WAYMARK_ASSERT(loadDepth_ > 0, "EndLoad without BeginLoad");
    if (--loadDepth_ > 0) return;
    // Taken out first, because an Awake may begin a load of its own, which then fills fresh lists.
    std::vector<Ref<Component>> created;
    created.swap(loadComponents_);
    loadObjects_.clear();
    // Cleared for all of them before the first Awake. An early Awake may activate another object
    // of this load, whose components then awake at once; Awaken ignores them when the loop below
    // reaches them.
    for (auto& r : created)
        if (Component* c = r.Get()) c->inBatch_ = false;
    // Awake (with enable) in creation order, the types that publish class-wide values first and
    // those that raise lists in Awake last; a component destroyed by an earlier one's Awake
    // still awakes, as it exists until the end of the frame, but never starts.
    for (int group = -1; group <= 1; ++group)
        for (auto& r : created)
            if (Component* c = r.Get())
                if (c->type().awakeGroup == group && c->object().activeInHierarchy()) Awaken(*c);
}

void World::AbortLoad() {
    WAYMARK_ASSERT(loadDepth_ > 0, "AbortLoad without BeginLoad");
    // Gives up all nested levels at once, so no EndLoad may follow for them. The objects go
    // without OnDisable or OnDestroy, because the load has kept their components from awaking.
    loadDepth_ = 0;
    loadComponents_.clear();
    std::vector<Ref<SceneObject>> objects;
    objects.swap(loadObjects_);
    // Newest first, so that children go before their parents.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (SceneObject* o = it->Get()) {
            for (Transform* c : o->transform_.children_)
                c->parent_ = nullptr;
            o->transform_.children_.clear();
            if (Transform* p = o->transform_.parent_) erase(p->children_, &o->transform_);
            o->transform_.parent_ = nullptr;
            RemoveObject(*o);
        }
}

void World::RemoveObject(SceneObject& object) {
    size_t i = object.worldIndex_;
    WAYMARK_ASSERT(i < objects_.size() && objects_[i].get() == &object, "object index out of date");
    // Held here so that the object outlives its place in objects_: its components can still leave
    // the batch lists before the memory goes.
    std::unique_ptr<SceneObject> owned = std::move(objects_[i]);
    // The last object fills the gap, which avoids shifting but changes the order: removing B from
    // A, B, C, D leaves A, D, C.
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->worldIndex_ = static_cast<uint32_t>(i);
    }
    objects_.pop_back();
    for (const auto& c : owned->components_)
        RemoveFromBatches(*c);
    owned.reset();
}

// Ends a single component; a component that never awoke gets no OnDestroy, and destroyed_ prevents
// a second one.
void World::DestroyComponentNow(Component& c) {
    if (c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
    if (c.awoken_ && !c.destroyed_) {
        c.destroyed_ = true;
        c.OnDestroy();
    }
    // Comes after the callbacks, so that a routine started by OnDisable or OnDestroy is stopped as
    // well.
    scheduler_.StopAll(c);
    RemoveFromBatches(c);
    auto& list = c.object_->components_;
    // Searched for only now, since the callbacks may have added or removed components. The erase
    // frees c, which must not be used after it.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::EndObjects(const std::vector<Ref<SceneObject>>& objects) {
    // Systems hear of every object first, then every live component is disabled, then every
    // awoken one destroyed: an OnDestroy finds its partners disabled but still there.
    for (auto& r : objects)
        if (SceneObject* o = r.Get())
            for (auto& s : systems_)
                s->OnObjectDestroyed(*this, *o);
    for (auto& r : objects)
        if (SceneObject* o = r.Get())
            for (size_t i = 0; i < o->components_.size(); ++i) {
                // Looked up by index on every turn: a callback may add a component and move the
                // vector's storage, but the component itself stays where it is.
                Component& c = *o->components_[i];
                if (c.live_) {
                    c.live_ = false;
                    c.OnDisable();
                }
            }
    for (auto& r : objects)
        if (SceneObject* o = r.Get())
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.awoken_ && !c.destroyed_) {
                    c.destroyed_ = true;
                    c.OnDestroy();
                }
                scheduler_.StopAll(c);
            }
}

void World::DestroyNow(SceneObject& object) {
    std::vector<Ref<SceneObject>> subtree;
    auto collect = [&](auto& self, SceneObject& o) -> void {
        subtree.emplace_back(&o);
        for (Transform* t : o.transform_.children_)
            self(self, t->object());
    };
    collect(collect, object);
    // All callbacks for the subtree run before any of its objects is freed, so they can still
    // reach each other.
    EndObjects(subtree);
    // Callbacks may have moved things around; take the subtree as it stands now.
    if (!object.destroyPending_) return;
    subtree.clear();
    collect(collect, object);
    if (Transform* p = object.transform_.parent_) erase(p->children_, &object.transform_);
    object.transform_.parent_ = nullptr;
    // The subtree lists parents before children, so walking it backwards frees the children first.
    // Each children_ list is cleared because it then points at objects already gone.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        if (SceneObject* o = it->Get()) {
            o->transform_.children_.clear();
            RemoveObject(*o);
        }
}

void World::ProcessDestroys() {
    // Repeats until both queues are empty, because OnDisable and OnDestroy may destroy more. Those
    // calls land in the swapped, empty queues and not in the vector being walked.
    while (!pendingDestroyComponents_.empty() || !pendingDestroyObjects_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(pendingDestroyComponents_);
        for (auto& r : comps)
            if (Component* c = r.Get()) DestroyComponentNow(*c);
        std::vector<Ref<SceneObject>> objs;
        objs.swap(pendingDestroyObjects_);
        for (auto& r : objs)
            if (SceneObject* o = r.Get()) DestroyNow(*o);
    }
    // Scenes being unloaded go once their last object has.
    std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) {
        if (s->isPersistent() || s->isLoaded()) return false;
        // An object moved to another scene, for example by DontDestroyOnLoad, no longer keeps its
        // old scene alive.
        for (const auto& o : objects_)
            if (&o->scene() == s.get()) return false;
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Frames

void World::Step(float realDt) {
    // A negative or non-finite frame time counts as 0, and so does an unusable time scale on the
    // next line, so the clocks never run backwards.
    if (realDt < 0.f || !std::isfinite(realDt)) realDt = 0.f;
    float scale = std::isfinite(time_.timeScale) && time_.timeScale > 0.f ? time_.timeScale : 0.f;
    MakeCurrent();
    // Raised before any callback. The scheduler compares frame numbers, so calls scheduled and
    // routines suspended in the last frame become due from here on.
    ++time_.frameCount;
    time_.unscaledDeltaTime = realDt;
    time_.deltaTime = realDt * scale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += realDt;

    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnFrameBegin(*this);

    // Frame time is saved up and spent in whole fixed steps. With a step of 0.02 and nothing
    // saved, a frame of 0.05 runs two steps, keeps 0.01 and sets fixedStepFraction to 0.5.
    fixedAccumulator_ += time_.deltaTime;
    const double fixed = time_.fixedDeltaTime;
    int steps = 0;
    if (fixed > 0.0) {
        // A little slack, so that frame times that add up to a step in decimal do in binary too.
        while (fixedAccumulator_ + 1e-7 >= fixed && steps < time_.maxFixedStepsPerFrame) {
            // Fixed-step code reads the step length from deltaTime, so the frame's own value is
            // kept here and put back after the step.
            const float frameDt = time_.deltaTime;
            time_.deltaTime = static_cast<float>(fixed);
            time_.inFixedStep = true;
            time_.fixedTime += fixed;
            RunBatches(kFixed);
            for (size_t i = 0; i < systems_.size(); ++i)
                systems_[i]->OnFixedStep(*this, static_cast<float>(fixed));
            time_.inFixedStep = false;
            time_.deltaTime = frameDt;
            fixedAccumulator_ -= fixed;
            ++steps;
        }
        // When the cap is reached, the whole steps still owed are dropped so that slow frames do
        // not pile up work: 0.07 left with a step of 0.02 becomes 0.01.
        if (steps == time_.maxFixedStepsPerFrame && fixedAccumulator_ >= fixed)
            fixedAccumulator_ = std::fmod(fixedAccumulator_, fixed);
        // The slack above can leave a tiny negative rest, which would make the fraction negative.
        if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
        time_.fixedStepFraction = static_cast<float>(std::min(fixedAccumulator_ / fixed, 1.0));
    }
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnFixedStepsDone(*this);

    // Placed before the updates, so a component gets its first Update in the same frame as its
    // Start.
    RunStarts();
    // While this is set, AddToBatches puts newcomers aside. JoinAfterUpdate adds them before the
    // late batches run, so they can still get a late update in this frame.
    updating_ = true;
    RunBatches(kUpdate);
    updating_ = false;
    JoinAfterUpdate();
    scheduler_.RunDelayedCalls();
    scheduler_.ResumeRoutines();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnAfterUpdate(*this, time_.deltaTime);
    RunBatches(kLate);
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnLateUpdate(*this);

    ProcessDestroys();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnEndFrame(*this);
    // A second pass, because OnEndFrame may destroy objects too; they are gone before OnRender.
    ProcessDestroys();
    // Slots change here, so this must stay outside the batch loops, which count on entries keeping
    // their places.
    CompactBatches();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnRender(*this);
}

}  // namespace waymark

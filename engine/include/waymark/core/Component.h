#pragma once
// Base of every component. The engine calls the lifecycle steps below at fixed moments; a
// component type registers its designer name, fields and operations once (see
// reflect/TypeRegistry.h), and only the steps a type overrides cost anything per frame.
//
// A per-frame step that needs nothing of the world but the frame time is best written as
// `void Tick(float dt)` in place of Update(): the batch hands it the scaled frame time, so a
// batch of them reads only the components' own fields. Put the fields such a step reads first
// in the class: they then share the cache line the batch loads.
//
// Where thousands of instances run at once and most frames change only a number or two (a
// timer counting down), the step can be packed (TypeBuilder::PackedTick): those fields go in a
// small struct that, while the component is in the batch, lives in a dense table the batch
// walks without touching the components, and the component's Tick runs only when the packed
// step asks for it. The class then reads and writes that state through PackedState().

#include <string_view>

#include "waymark/core/Object.h"
#include "waymark/core/ObjectPool.h"
#include "waymark/core/Ref.h"
#include "waymark/core/Routine.h"

namespace waymark {

class SceneObject;
class Transform;
class World;
struct Time;
struct TypeInfo;
struct OperationInfo;

class Component : public Object {
public:
    ~Component() override;

    // Components of one class come from one pool (see ObjectPool.h).
    static void* operator new(std::size_t size) { return detail::PoolAllocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { detail::PoolFree(p, size); }

    SceneObject& object() const { return *object_; }
    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    inline const Time& time() const;
    const TypeInfo& type() const { return *type_; }

    /// The component's own enabled flag.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const { return live_; }
    bool destroyPending() const { return destroyPending_; }
    bool started() const { return started_; }

    // Lifecycle, called by the engine. Override what the component needs. (A class may define
    // a non-virtual `void Tick(float dt)` instead of Update(); see the top of this file.)
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Notifications of engine modules (physics callbacks, pointer presses, visibility) come
    // through the module's own interface: see core/ComponentInterface.h.

    // Scheduling.
    /// Calls `Method` (a member of this component's class taking no argument) after `delay`
    /// seconds of game time; a delay of 0 runs on a later frame. Later calls do not cancel it.
    template <auto Method>
    void Invoke(float delay);
    /// Calls a registered operation of this component, by name, after `delay` game seconds.
    /// Returns false (and logs an error) when the type has no such operation without argument.
    bool InvokeOperation(std::string_view operation, float delay);
    /// Starts a routine owned by this component; its first step runs before this returns.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Conveniences on the owning object.
    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;

    /// The packed state whose own copy is `own` (a member of this component; see the top of
    /// this file): the batch's copy while the component is in the update batch, `own` otherwise.
    /// The reference is good until the batch next changes (a component enabled or disabled).
    template <class S>
    S& PackedState(S& own);

private:
    friend class World;
    friend class SceneObject;
    template <class T>
    friend struct TypeBuilder;

    // The owner's transform and world are kept here too: per-frame steps reach them without
    // touching the owner. The base fits one cache line; the flags are bits to keep it there.
    SceneObject* object_ = nullptr;
    Transform* transform_ = nullptr;
    World* world_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ : 1 = true;
    bool awoken_ : 1 = false;
    bool live_ : 1 = false;  // OnEnable has run and OnDisable has not
    bool started_ : 1 = false;
    bool startQueued_ : 1 = false;
    bool destroyPending_ : 1 = false;
    bool destroyed_ : 1 = false;  // OnDestroy has run
    bool inBatch_ : 1 = false;    // created by a load that has not finished
    uint32_t updateSlot_ = UINT32_MAX;
    uint32_t fixedSlot_ = UINT32_MAX;
    uint32_t lateSlot_ = UINT32_MAX;
};

/// The registration of T; T must have been registered with WAYMARK_COMPONENT.
template <class T>
const TypeInfo& TypeOf();

}  // namespace waymark

#include "waymark/core/SceneObject.h"
#include "waymark/core/World.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

template <auto Method>
void Component::Invoke(float delay) {
    using Traits = detail::MemberFnTraits<decltype(Method)>;
    using T = typename Traits::Class;
    static_assert(Traits::kArity == 0, "Invoke takes an operation without arguments");
    world().scheduler().Schedule(
        *this, +[](Component* c) { (static_cast<T*>(c)->*Method)(); }, nullptr, delay);
}

template <class S>
S& Component::PackedState(S& own) {
    // A class deriving from a packed one but registered without Base<>() does not pack: its
    // state stays in itself.
    if (updateSlot_ == UINT32_MAX || type_->packedSize == 0) return own;
    WAYMARK_ASSERT(type_->packedSize == sizeof(S), "packed state of another size");
    return *reinterpret_cast<S*>(
        world_->batches_[type_->index].update.packedAt(updateSlot_, sizeof(S)));
}

inline const Time& Component::time() const {
    return world_->time();
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace waymark

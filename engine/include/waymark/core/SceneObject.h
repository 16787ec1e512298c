#pragma once
// An object in a scene tree: name, tag, layer, active flags, a transform and components.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "waymark/core/CompactVector.h"
#include "waymark/core/Object.h"
#include "waymark/core/ObjectPool.h"
#include "waymark/core/Ref.h"
#include "waymark/core/Scene.h"
#include "waymark/core/SharedText.h"
#include "waymark/core/Transform.h"

namespace waymark {

class Component;
class World;
struct TypeInfo;

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    static void* operator new(std::size_t size) { return detail::PoolAllocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { detail::PoolFree(p, size); }

    const std::string& name() const { return name_; }
    /// The names from the scene root down to this object ("Player/CameraRoot"), which tells
    /// apart objects of the same name; for messages and traces.
    std::string path() const;
    void SetName(std::string name) { name_ = std::move(name); }
    /// Exact, case-sensitive tag; "Untagged" by default.
    const std::string& tag() const { return tag_.str(); }
    void SetTag(std::string_view tag) { tag_ = SharedText(tag); }
    bool CompareTag(std::string_view tag) const { return tag_.str() == tag; }
    /// Physics layer, 0 to 31.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// True when this object and all its ancestors are active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates the object; components are enabled or disabled to match (and
    /// awake first, for an object that had never been active).
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return scene_->world(); }
    /// The scene the object belongs to (the persistent area for objects kept across loads).
    Scene& scene() const { return *scene_; }
    /// True once Destroy was called on it or an ancestor; it goes at the end of the frame.
    bool destroyPending() const { return destroyPending_; }
    /// Increases with every object the world creates; orders objects by creation.
    uint64_t creationOrder() const { return seq_; }

    // Components.
    const CompactVector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Adds a registered component type. It awakes at once (unless the object is inactive or a
    /// level is being loaded) and starts before its next frame.
    template <class T>
    T& AddComponent();
    Component& AddComponent(const TypeInfo& type);

    /// First component of type T (or derived from it) on this object.
    template <class T>
    T* GetComponent() const;
    /// First component of type T on this object or its descendants, depth first; inactive
    /// descendants are searched only when `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// First component of type T on this object or its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

private:
    friend class World;
    friend class Transform;
    SceneObject(Scene& scene, std::string name);
    Component& Attach(std::unique_ptr<Component> c, const TypeInfo& type);
    void SetActiveInHierarchy(bool active);
    void MarkActiveInHierarchy(bool active, std::vector<SceneObject*>& changed);

    Transform transform_{*this};  // first: per-frame code touches it most
    Scene* scene_;                // and through it the world
    std::string name_;
    SharedText tag_;  // few distinct tags among many objects
    uint8_t layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool endSeen_ = false;     // the world's end has disabled and destroyed its components
    uint32_t worldIndex_ = 0;  // position in the world's object list
    uint64_t seq_ = 0;
    CompactVector<std::unique_ptr<Component>> components_;
};

}  // namespace waymark

#include "waymark/core/Component.h"

namespace waymark {

template <class T>
T& SceneObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    return static_cast<T&>(AddComponent(TypeOf<T>()));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->destroyPending())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (T* t = child->object().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->object().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (!c->destroyPending())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (Transform* child : transform_.children())
        child->object().GetComponentsInChildren(out, includeInactive);
}

}  // namespace waymark

#include "waymark/core/SceneObject.h"

#include "waymark/core/Component.h"
#include "waymark/core/Log.h"
#include "waymark/core/World.h"
#include "waymark/events/EventList.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

// Held for the whole run, so that the default tag is never looked up again.
static const SharedText& Untagged() {
    static const SharedText* untagged = new SharedText("Untagged");
    return *untagged;
}

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), tag_(Untagged()) {}

SceneObject::~SceneObject() {
    // Components go first, while the object they point at still exists.
    while (!components_.empty())
        components_.pop_back();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error(Concat("SceneObject ", name_, ": layer ", layer, " is outside 0 to 31"));
        return;
    }
    layer_ = static_cast<uint8_t>(layer);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* p = transform_.parent();
    SetActiveInHierarchy(active && (!p || p->object().activeInHierarchy()));
}

void SceneObject::SetActiveInHierarchy(bool active) {
    // The flags of the whole subtree first, then the components: an Awake or OnEnable then
    // finds the rest of the subtree as it now is, whichever object comes first.
    std::vector<SceneObject*> changed;
    MarkActiveInHierarchy(active, changed);
    for (SceneObject* o : changed)
        // Index loops: a component's callback may add components to this object. A callback
        // may also change objects further on; RefreshLive reads each as it then is.
        for (size_t i = 0; i < o->components_.size(); ++i)
            world().RefreshLive(*o->components_[i]);
}

void SceneObject::MarkActiveInHierarchy(bool active, std::vector<SceneObject*>& changed) {
    if (activeInHierarchy_ != active) {
        activeInHierarchy_ = active;
        changed.push_back(this);
    }
    for (Transform* t : transform_.children()) {
        SceneObject& child = t->object();
        child.MarkActiveInHierarchy(active && child.activeSelf_, changed);
    }
}

std::string SceneObject::path() const {
    size_t length = 0;
    for (const Transform* t = &transform_; t; t = t->parent())
        length += t->object().name_.size() + 1;
    std::string out(length - 1, '/');
    size_t end = out.size();
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const std::string& n = t->object().name_;
        end -= n.size();
        out.replace(end, n.size(), n);
        if (end > 0) --end;
    }
    return out;
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
    WAYMARK_ASSERT(type.create != nullptr, "cannot add an abstract component type");
    world().MakeCurrent();  // the component takes its handle in this world
    return Attach(type.create(), type);
}

Component& SceneObject::Attach(std::unique_ptr<Component> c, const TypeInfo& type) {
    Component& ref = *c;
    ref.object_ = this;
    ref.transform_ = &transform_;
    ref.world_ = &world();
    ref.type_ = &type;
    components_.push_back(std::move(c));
    // Name the component's event lists for traces and messages; level data may rename them.
    for (const FieldInfo& f : type.fields)
        if (f.type->kind == ValueKind::EventList) {
            auto* list = static_cast<EventList*>(f.address(static_cast<Component*>(&ref)));
            if (!list->named()) list->SetOwner(&ref, type.name + "." + f.name);
        }
    world().OnComponentAttached(ref);
    return ref;
}

}  // namespace waymark

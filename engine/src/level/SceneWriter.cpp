#include "SceneWriter.h"

#include <cstring>

#include "waymark/core/Component.h"
#include "waymark/core/SceneObject.h"
#include "waymark/core/World.h"
#include "waymark/events/EventList.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/level/SceneLoader.h"

namespace waymark::loader {

void SceneWriter::Component(std::string_view objectName, const PlannedComponent& c,
                            waymark::Component& comp) {
    objectName_ = objectName;
    componentName_ = c.type->name;
    component_ = &comp;
    // Few types listen; a cross-cast costs more than the fields of most components.
    int8_t& listens = listens_.try_emplace(c.type, int8_t{-1}).first->second;
    auto* listener = listens == 0 ? nullptr : dynamic_cast<LevelFieldListener*>(&comp);
    listens = listener ? 1 : 0;
    for (uint32_t k = 0; k < c.fieldCount; ++k) {
        const FieldRecipe& f = plan_.fields[c.firstField + k];
        Value(*f.field->type, f.value, f.field->address(&comp));
        if (listener) listener->OnFieldLoaded(*f.field);
    }
}

void SceneWriter::Fields(uint32_t first, uint32_t count, void* owner) {
    for (uint32_t k = 0; k < count; ++k) {
        const FieldRecipe& f = plan_.fields[first + k];
        Value(*f.field->type, f.value, f.field->address(owner));
    }
}

void SceneWriter::Value(const TypeDesc& t, const ValueRecipe& r, void* dst) {
    switch (t.kind) {
        case ValueKind::Bool:
            *static_cast<bool*>(dst) = r.number != 0;
            return;
        case ValueKind::Int:
            *static_cast<int32_t*>(dst) = static_cast<int32_t>(r.number);
            return;
        case ValueKind::Float:
            *static_cast<float*>(dst) = r.f[0];
            return;
        case ValueKind::String:
            *static_cast<std::string*>(dst) = r.text.view();
            return;
        case ValueKind::Vec2:
            *static_cast<Vec2*>(dst) = Vec2(r.f[0], r.f[1]);
            return;
        case ValueKind::Vec3:
            *static_cast<Vec3*>(dst) = Vec3(r.f[0], r.f[1], r.f[2]);
            return;
        case ValueKind::Rotation:
            std::memcpy(dst, r.f, sizeof(Quat));
            return;
        case ValueKind::Color:
            std::memcpy(dst, r.f, sizeof(Color));
            return;
        case ValueKind::Enum:
            t.enumSet(dst, r.number);
            return;
        case ValueKind::LayerMask:
            static_cast<LayerMask*>(dst)->bits = static_cast<uint32_t>(r.number);
            return;
        case ValueKind::List:
            t.listResize(dst, r.run.count);
            for (uint32_t i = 0; i < r.run.count; ++i)
                Value(*t.element, plan_.values[r.run.first + i], t.listAt(dst, i));
            return;
        case ValueKind::Struct:
            return Fields(r.run.first, r.run.count, dst);
        case ValueKind::ObjectRef:
            if (r.index >= 0)
                *static_cast<Ref<SceneObject>*>(dst) =
                    Ref<SceneObject>(built_[static_cast<size_t>(r.index)]);
            return;
        case ValueKind::ComponentRef:
            if (r.index < 0) return;
            for (const auto& c : built_[static_cast<size_t>(r.index)]->components())
                if (t.acceptsComponent(c.get())) {
                    t.setComponent(dst, c.get());
                    break;
                }
            return;
        case ValueKind::AssetRef:
            if (!r.text.empty())
                t.setAsset(dst, assets_.Find(t.assetKind, std::string(r.text.view())));
            return;
        case ValueKind::EventList: {
            auto* list = static_cast<EventList*>(dst);
            list->entries().clear();
            // A component's list is named after its object's path when it is shown, so that a
            // copy or a moved object is named as it stands.
            if (component_) {
                listName_.assign(componentName_).append(".").append(r.run.label.view());
                list->SetOwner(component_, listName_);
            } else {
                listName_.assign(objectName_).append(".").append(componentName_).append(".");
                list->SetName(listName_.append(r.run.label.view()));
            }
            for (uint32_t i = 0; i < r.run.count; ++i)
                Entry(plan_.entries[r.run.first + i], *list);
            return;
        }
    }
}

void SceneWriter::Entry(const EntryRecipe& e, EventList& list) {
    if (e.CallsKept()) {
        const KeptTarget& k = plan_.kept[static_cast<size_t>(e.component)];
        if (!world_) return;
        if (e.arg.setsField)
            list.AddKeptSetEntry(*world_, std::string(k.path.view()), *k.type, *e.field,
                                 Argument(e.arg));
        else
            list.AddKeptEntry(*world_, std::string(k.path.view()), *k.type, *e.operation,
                              Argument(e.arg));
        return;
    }
    SceneObject* o = built_[static_cast<size_t>(e.target)];
    waymark::Component& target = *o->components()[static_cast<size_t>(e.component)];
    if (e.arg.setsField)
        list.AddSetEntry(target, *e.field, Argument(e.arg));
    else
        list.AddEntry(target, *e.operation, Argument(e.arg));
}

Arg SceneWriter::Argument(const ArgRecipe& a) {
    switch (a.kind) {
        case ArgKind::None:
            return Arg::None();
        case ArgKind::Bool:
            return Arg::Bool(a.b);
        case ArgKind::Int:
            return Arg::Int(a.i);
        case ArgKind::Float:
            return Arg::Float(a.f);
        case ArgKind::String:
            return Arg::String(a.text.view());
        case ArgKind::Object:
            return Arg::ObjectRef(
                a.object >= 0 && !built_.empty() ? built_[static_cast<size_t>(a.object)] : nullptr);
        case ArgKind::Material:
        case ArgKind::SoundClip:
        case ArgKind::AnimationClip:
            return Arg::AssetRef(a.kind, a.text.empty() ? nullptr
                                                        : assets_.Find(AssetKindOfArg(a.kind),
                                                                       std::string(a.text.view())));
    }
    return Arg::None();
}

}  // namespace waymark::loader

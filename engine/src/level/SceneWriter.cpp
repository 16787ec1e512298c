/*
 * Copies the values of a finished plan into live memory through the reflected address of each
 * field. Component and Fields go through a run of recipes and hand each to Value, which picks the
 * writer for its kind; that writer receives this object and can call back into it for nested
 * values. Component also records whose fields are being written, which event lists use for their
 * names.
 */
#include "SceneWriter.h"

#include "LevelKinds.h"

#include <cstring>

#include "waymark/core/Component.h"
#include "waymark/core/SceneObject.h"
#include "waymark/core/World.h"
#include "waymark/events/EventList.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/level/SceneLoader.h"

namespace waymark::loader {

// The object name is kept as a view, so its text must outlive the writing of this component's
// fields.
void SceneWriter::Component(std::string_view objectName, const PlannedComponent& c,
                            waymark::Component& comp) {
    objectName_ = objectName;
    componentName_ = c.type->name;
    component_ = &comp;
    // Few types listen; a cross-cast costs more than the fields of most components.
    int8_t& listens = listens_.try_emplace(c.type, int8_t{-1}).first->second;
    // A cached 0 skips the cast for later components of the type; -1 and 1 both cast, since the
    // pointer is needed.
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
    LevelKind(t.kind).write(t, r, dst, *this);
}

void SceneWriter::EventListValue(const ValueRecipe& r, void* dst) {
    auto* list = static_cast<EventList*>(dst);
    list->entries().clear();
    // A component's list is named after its object's path when it is shown, so that a copy or a
    // moved object is named as it stands.
    if (component_) {
        listName_.assign(componentName_).append(".").append(r.run.label.view());
        list->SetOwner(component_, listName_);
    } else {
        listName_.assign(objectName_).append(".").append(componentName_).append(".");
        list->SetName(listName_.append(r.run.label.view()));
    }
    for (uint32_t i = 0; i < r.run.count; ++i)
        Entry(plan_.entries[r.run.first + i], *list);
}

void SceneWriter::Entry(const EntryRecipe& e, EventList& list) {
    if (e.CallsKept()) {
        const KeptTarget& k = plan_.kept[static_cast<size_t>(e.component)];
        // Without a world, an entry for a kept object is dropped.
        if (!world_) return;
        if (e.arg.setsField)
            list.AddKeptSetEntry(*world_, std::string(k.path.view()), *k.type, *e.field,
                                 Argument(e.arg));
        else
            list.AddKeptEntry(*world_, std::string(k.path.view()), *k.type, *e.operation,
                              Argument(e.arg));
        return;
    }
    // The target and its components must already exist here, in the plan's order, so objects are
    // built before event lists are written.
    SceneObject* o = built_[static_cast<size_t>(e.target)];
    waymark::Component& target = *o->components()[static_cast<size_t>(e.component)];
    if (e.arg.setsField)
        list.AddSetEntry(target, *e.field, Argument(e.arg));
    else
        list.AddEntry(target, *e.operation, Argument(e.arg));
}

Arg SceneWriter::Argument(const ArgRecipe& a) {
    ValueKind carrier;
    if (!ValueKindOfArg(a.kind, carrier)) return Arg::None();
    return LevelKind(carrier).makeArg(a, *this);
}

}  // namespace waymark::loader

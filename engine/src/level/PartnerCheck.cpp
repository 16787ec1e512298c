/*
 * Checks a planned scene for components that lack the partners, references or settings their types
 * ask for, and reports warnings. CheckPartners goes through the components of unbroken objects,
 * testing partner needs, then required fields, then the type's own lints, which read the plan
 * through a LintView. Needs that the scene itself cannot meet are not reported at once but stored
 * in the plan's sceneNeeds. CheckSceneNeeds must therefore run afterwards, when it can be asked
 * which components are kept across loads.
 */
#include "waymark/level/PartnerCheck.h"

#include <algorithm>

#include "ScenePlan.h"
#include "waymark/core/Component.h"
#include "waymark/core/Log.h"
#include "waymark/level/LevelError.h"
#include "waymark/level/LintView.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

// The view keeps pointers to its arguments and owns none of them, so the plan, component, asset
// store and report must all outlive it.
LintView::LintView(const ScenePlan& plan, size_t object, const PlannedComponent& component,
                   AssetStore& assets, LevelReport& report)
    : plan_(&plan),
      object_(object),
      component_(&component),
      type_(component.type),
      assets_(&assets),
      report_(&report) {}

// `object` must be a real index into the plan: the cast would turn the -1 that Reference returns
// for none into a huge one, so test for it first.
std::string_view LintView::ObjectName(int object) const {
    return plan_->objects[static_cast<size_t>(object)].name.view();
}

uint8_t LintView::Layer(int object) const {
    return plan_->objects[static_cast<size_t>(object)].layer;
}

int LintView::Parent(int object) const {
    return plan_->objects[static_cast<size_t>(object)].parent;
}

const FieldInfo& LintView::FieldNamed(std::string_view name) const {
    const FieldInfo* f = type_->FindField(name);
    WAYMARK_ASSERT(f != nullptr, "a lint check names a field its type does not have");
    return *f;
}

// Searches the component's own stretch of plan_->fields, from firstField for fieldCount entries.
// Null means the level data does not set the field, and the getters below then fall back to the
// type's default.
const ValueRecipe* LintView::Recipe(const FieldInfo& f) const {
    for (uint32_t i = 0; i < component_->fieldCount; ++i) {
        const FieldRecipe& r = plan_->fields[component_->firstField + i];
        if (r.field && r.field->name == f.name) return &r.value;
    }
    return nullptr;
}

const void* LintView::Default(const FieldInfo& f) const {
    // The const_cast is there only because address() takes a mutable component; the prototype is
    // shared by the type and must not be written through the result.
    return f.address(const_cast<Component*>(&type_->prototype()));
}

bool LintView::Sets(std::string_view field) const {
    return Recipe(FieldNamed(field)) != nullptr;
}

bool LintView::Bool(std::string_view field) const {
    const FieldInfo& f = FieldNamed(field);
    if (const ValueRecipe* r = Recipe(f)) return r->number != 0;
    // The cast is unchecked, so the named field must really be a bool. The other typed getters ask
    // the same of their callers.
    return *static_cast<const bool*>(Default(f));
}

int32_t LintView::Int(std::string_view field) const {
    const FieldInfo& f = FieldNamed(field);
    if (const ValueRecipe* r = Recipe(f)) return static_cast<int32_t>(r->number);
    return *static_cast<const int32_t*>(Default(f));
}

float LintView::Float(std::string_view field) const {
    const FieldInfo& f = FieldNamed(field);
    if (const ValueRecipe* r = Recipe(f)) return r->f[0];
    return *static_cast<const float*>(Default(f));
}

Vec3 LintView::Vector(std::string_view field) const {
    const FieldInfo& f = FieldNamed(field);
    if (const ValueRecipe* r = Recipe(f)) return Vec3(r->f[0], r->f[1], r->f[2]);
    return *static_cast<const Vec3*>(Default(f));
}

uint32_t LintView::Mask(std::string_view field) const {
    const FieldInfo& f = FieldNamed(field);
    if (const ValueRecipe* r = Recipe(f)) return static_cast<uint32_t>(r->number);
    return static_cast<const LayerMask*>(Default(f))->bits;
}

std::string LintView::String(std::string_view field) const {
    const FieldInfo& f = FieldNamed(field);
    if (const ValueRecipe* r = Recipe(f)) return std::string(r->text.view());
    return *static_cast<const std::string*>(Default(f));
}

std::string LintView::AssetPath(std::string_view field) const {
    const FieldInfo& f = FieldNamed(field);
    if (const ValueRecipe* r = Recipe(f)) return std::string(r->text.view());
    return "";  // assets have no default but none
}

// True only when the field is set and names something; a field that is set but refers to nothing
// gives false. Index 0 is the first object and counts as a reference.
bool LintView::Refers(std::string_view field) const {
    const FieldInfo& f = FieldNamed(field);
    const ValueRecipe* r = Recipe(f);
    if (!r) return false;
    // An asset is named by its path, an object or a component by the object's index.
    return f.type->kind == ValueKind::AssetRef ? !r->text.empty() : r->index >= 0;
}

int LintView::Reference(std::string_view field) const {
    const FieldInfo& f = FieldNamed(field);
    if (const ValueRecipe* r = Recipe(f)) return r->index;
    return -1;  // references default to none
}

std::vector<int> LintView::References(std::string_view field) const {
    const FieldInfo& f = FieldNamed(field);
    std::vector<int> out;
    // A list's elements lie side by side in plan_->values: a run with first 10 and count 3 covers
    // values[10] to values[12].
    if (const ValueRecipe* r = Recipe(f))
        for (uint32_t i = 0; i < r->run.count; ++i)
            out.push_back(plan_->values[r->run.first + i].index);
    return out;
}

std::vector<std::string> LintView::StringList(std::string_view field) const {
    const FieldInfo& f = FieldNamed(field);
    std::vector<std::string> out;
    if (const ValueRecipe* r = Recipe(f)) {
        for (uint32_t i = 0; i < r->run.count; ++i)
            out.emplace_back(plan_->values[r->run.first + i].text.view());
        // A list that is set replaces the default even when it is empty; only an unset field
        // reaches the default below.
        return out;
    }
    return *static_cast<const std::vector<std::string>*>(Default(f));
}

// Reads one text member from each struct in a list. Unlike StringList, it gives an empty result
// for an unset field and does not look at the default.
std::vector<std::string> LintView::Strings(std::string_view listField,
                                           std::string_view member) const {
    const FieldInfo& f = FieldNamed(listField);
    std::vector<std::string> out;
    const ValueRecipe* r = Recipe(f);
    if (!r) return out;
    for (uint32_t i = 0; i < r->run.count; ++i) {
        // Two levels of runs: the list's run indexes plan_->values, but each struct's run indexes
        // plan_->fields.
        const ValueRun& s = plan_->values[r->run.first + i].run;
        std::string value;
        for (uint32_t k = 0; k < s.count; ++k) {
            const FieldRecipe& m = plan_->fields[s.first + k];
            if (m.field && m.field->name == member) value = m.value.text.view();
        }
        // Pushed even when the struct does not set the member, so that result i always belongs to
        // element i of the list.
        out.push_back(std::move(value));
    }
    return out;
}

bool LintView::Has(int object, const TypeInfo& t) const {
    for (const PlannedComponent& c :
         plan_->ComponentsOf(plan_->objects[static_cast<size_t>(object)]))
        if (c.type && c.type->IsA(t)) return true;
    return false;
}

// Takes the first component, in the object's order, that is `t` or derives from it. The returned
// view is bound to that component, so its getters read the partner's fields and its Warn points at
// the partner.
std::optional<LintView> LintView::Partner(int object, const TypeInfo& t) const {
    for (const PlannedComponent& c :
         plan_->ComponentsOf(plan_->objects[static_cast<size_t>(object)]))
        if (c.type && c.type->IsA(t))
            return LintView(*plan_, static_cast<size_t>(object), c, *assets_, *report_);
    return std::nullopt;
}

void LintView::Warn(std::string_view field, std::string message) const {
    std::string pointer = plan_->ComponentPointer(object_, *component_);
    // With an empty field name the warning points at the component as a whole.
    if (!field.empty()) pointer += Concat("/", field);
    report_->Warn(plan_->file, std::move(pointer), std::move(message));
}

namespace {

std::string Alternatives(const std::vector<const TypeInfo*>& types) {
    std::string out;
    for (size_t i = 0; i < types.size(); ++i)
        out += Concat(i == 0 ? "" : " or ", WithArticle(types[i]->name));
    return out;
}

bool Holds(const ScenePlan& plan, const PlannedObject& o,
           const std::vector<const TypeInfo*>& anyOf) {
    for (const PlannedComponent& c : plan.ComponentsOf(o))
        for (const TypeInfo* t : anyOf)
            if (c.type && c.type->IsA(*t)) return true;
    return false;
}

// The types of the scene's components, each once: scene-wide partners are looked up here, so that
// a large scene is not walked once for each component that needs one.
std::vector<const TypeInfo*> SceneTypes(const ScenePlan& plan) {
    std::vector<const TypeInfo*> types;
    // Components on broken objects are left out, so they cannot satisfy another component's need.
    for (const PlannedObject& o : plan.objects)
        if (!o.broken)
            for (const PlannedComponent& c : plan.ComponentsOf(o))
                if (c.type && std::find(types.begin(), types.end(), c.type) == types.end())
                    types.push_back(c.type);
    return types;
}

// Needs a non-null c.type, which CheckPartners ensures. The plan is not const because unmet scene
// needs are added to it.
void CheckComponent(ScenePlan& plan, size_t object, const PlannedComponent& c,
                    const std::vector<const TypeInfo*>& sceneTypes, AssetStore& assets,
                    LevelReport& report) {
    const TypeInfo& type = *c.type;
    const PlannedObject& o = plan.objects[object];
    LintView view(plan, object, c, assets, report);
    for (const PartnerNeed& need : type.partners) {
        std::vector<const TypeInfo*> anyOf;
        for (const std::type_info* t : need.anyOf)
            if (const TypeInfo* info = TypeRegistry::Get().Find(*t)) anyOf.push_back(info);
        // Types the registry does not know were dropped above. If none is left the need cannot be
        // judged, and a message would have no type to name.
        if (anyOf.empty()) continue;
        if (need.where == PartnerPlace::OwnObject) {
            if (!Holds(plan, o, anyOf))
                view.Warn(need.field, Concat("needs ", Alternatives(anyOf), " on its own object"));
            continue;
        }
        if (plan.isTemplate) continue;  // a copy is made into a scene that has what it needs
        bool inScene = false;
        for (const TypeInfo* present : sceneTypes)
            for (const TypeInfo* t : anyOf)
                if (present->IsA(*t)) inScene = true;
        if (!inScene) {
            std::string pointer = plan.ComponentPointer(object, c);
            if (!need.field.empty()) pointer += Concat("/", PointerToken(need.field));
            // Held back rather than warned about, since a component kept from an earlier scene may
            // still meet the need. `anyOf` is copied, not moved: the braces are evaluated left to
            // right and the message still reads it.
            plan.sceneNeeds.push_back(
                {anyOf, std::move(pointer),
                 Concat("needs ", Alternatives(anyOf),
                        " in its scene or kept across loads; there is none")});
        }
    }
    for (const FieldInfo& f : type.fields)
        if (f.required && !view.Refers(f.name)) view.Warn(f.name, "is not set");
    // Lints run even when the checks above have warned, so a lint cannot assume that its partners
    // or required references are there.
    for (ComponentLint lint : type.lints)
        lint(view);
}

}  // namespace

void CheckPartners(ScenePlan& plan, AssetStore& assets, LevelReport& report) {
    // Gathered once, before the loop, and shared by all the component checks. Each run appends to
    // plan.sceneNeeds without clearing it, so checking the same plan twice would repeat its
    // entries.
    const std::vector<const TypeInfo*> sceneTypes = SceneTypes(plan);
    for (size_t i = 0; i < plan.objects.size(); ++i) {
        if (plan.objects[i].broken) continue;
        for (const PlannedComponent& c : plan.ComponentsOf(plan.objects[i]))
            if (c.type) CheckComponent(plan, i, c, sceneTypes, assets, report);
    }
}

void CheckSceneNeeds(const ScenePlan& plan, const KeptHolds& kept, LevelReport& report) {
    for (const SceneNeed& need : plan.sceneNeeds) {
        bool found = false;
        for (const TypeInfo* t : need.anyOf)
            if (kept && kept(*t)) found = true;
        if (!found) report.Warn(plan.file, need.pointer, need.message);
    }
}

}  // namespace waymark

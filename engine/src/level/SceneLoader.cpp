/*
 * Loads scenes in two stages: planning checks the JSON and yields a ScenePlan only if no error was
 * found, and building creates the objects in a World from that plan. PlanFile, PlanText and Plan
 * differ in their source and meet in PlanTree; LoadScene joins planning and building. Build
 * creates all objects before it writes component fields, so a reference may name an object built
 * later. BuildOrderFacts compares facts gathered across scenes, and ReadDataAsset uses the same
 * checker and writer for a single struct outside any scene.
 */
#include "waymark/level/SceneLoader.h"

#include <map>

#include "ScenePlan.h"
#include "ScenePlanner.h"
#include "SceneWriter.h"
#include "ValueChecker.h"
#include "waymark/core/World.h"
#include "waymark/level/DataAsset.h"
#include "waymark/reflect/TypeRegistry.h"
#include "waymark/reflect/ValueCheck.h"

namespace waymark {

using namespace loader;

// What name checks work out once for a loader (the action names of the project's set, say).
class LevelChecks : public ValueCheckContext {
public:
    explicit LevelChecks(const ProjectSettings& settings) : settings_(&settings) {}
    const ProjectSettings& settings() const override { return *settings_; }
    // The first use of a key creates an empty entry for the caller to fill. The reference stays
    // valid as other keys are added, since a std::map doesn't move its elements.
    std::shared_ptr<void>& Cache(const void* key) override { return cache_[key]; }

private:
    // Not owned: the settings must outlive the loader and its checks.
    const ProjectSettings* settings_;
    std::map<const void*, std::shared_ptr<void>> cache_;
};

// Matches each call to a kept object first by path, then by component. A path that isn't found
// gets the nearest kept path as a suggestion, and its component is not examined.
void BuildOrderFacts::Check(LevelReport& report) const {
    std::unordered_map<std::string_view, const KeptObject*> byPath;
    std::vector<std::string> paths;
    // If several kept objects share a path, emplace keeps the first, and calls are compared with
    // that one; `paths` lists each path once for the suggestions.
    for (const KeptObject& k : kept)
        if (byPath.emplace(k.path, &k).second) paths.push_back(k.path);
    for (const KeptCall& c : calls) {
        auto it = byPath.find(c.path);
        if (it == byPath.end()) {
            const std::string near = TypeRegistry::Nearest(c.path, paths);
            report.Add(c.file, c.pointer + "/target/persistent",
                       Concat("no scene of the build order keeps an object \"", c.path,
                              "\" across scene loads",
                              near.empty() ? std::string(paths.empty() ? " (none keeps any)" : "")
                                           : Concat("; did you mean \"", near, "\"?")));
            continue;
        }
        const KeptObject& k = *it->second;
        if (k.unknownComponent) continue;  // its misspelt type is reported already
        std::vector<std::string> present;
        bool has = false;
        for (const TypeInfo* t : k.components) {
            present.push_back(t->name);
            // IsA rather than equality, so a component derived from the type the call names also
            // counts.
            if (t->IsA(*c.component)) has = true;
        }
        if (!has)
            report.Add(c.file, c.pointer + "/component",
                       Concat("object \"", c.path, "\" kept across loads (", k.file,
                              ") has no component ", c.component->name,
                              present.empty() ? std::string(" (it has none)")
                                              : Concat(" (it has ", Join(present), ")")));
    }
}

// ---------------------------------------------------------------------------------------------

SceneLoader::SceneLoader(AssetStore& assets, const ProjectSettings& settings)
    : assets_(&assets), settings_(&settings), checks_(std::make_shared<LevelChecks>(settings)) {}

std::shared_ptr<const ScenePlan> SceneLoader::PlanFile(const std::string& path,
                                                       LevelReport& report) {
    std::filesystem::path file = assets_->Resolve(path);
    if (file.empty()) {
        report.Add(path, "", "expected a path relative to the project folder, inside it");
        return nullptr;
    }
    // Reads from the resolved file, but messages carry the path as the caller gave it.
    auto doc = JsonTree::Read(file, path, report);
    if (!doc) return nullptr;
    return PlanTree(std::move(doc), path, report, false);
}

std::shared_ptr<const ScenePlan> SceneLoader::PlanText(std::string_view text,
                                                       const std::string& file,
                                                       LevelReport& report) {
    auto doc = JsonTree::Parse(text, file, report);
    if (!doc) return nullptr;
    return PlanTree(std::move(doc), file, report, false);
}

std::shared_ptr<const ScenePlan> SceneLoader::Plan(const Json& doc, const std::string& file,
                                                   LevelReport& report, bool isTemplate) {
    return PlanTree(std::make_unique<JsonTree>(JsonTree::FromJson(doc)), file, report, isTemplate);
}

std::shared_ptr<const ScenePlan> SceneLoader::PlanTree(std::unique_ptr<JsonTree> doc,
                                                       const std::string& file, LevelReport& report,
                                                       bool isTemplate) {
    auto plan = std::make_shared<ScenePlan>();
    plan->file = file;
    // The plan owns the tree because the planner keeps pointers to its nodes in the plan; Seal
    // drops both.
    plan->doc = std::move(doc);
    plan->isTemplate = isTemplate;
    // A separate report, so that errors the caller already holds from other files don't fail this
    // plan. It is appended on success as well as on failure.
    LevelReport own;
    ScenePlanner(*plan, *assets_, *settings_, own, checks_.get(), facts_).Run();
    report.Append(own);
    if (!own.ok()) return nullptr;
    // Frees the JSON and the lookup tables, so NodeOf, FileIndexOf and ComponentPointer must not
    // be used on the returned plan.
    plan->Seal();
    return plan;
}

std::vector<SceneObject*> SceneLoader::Build(const ScenePlan& plan, World& world, Scene& scene,
                                             Transform* parent) {
    std::vector<SceneObject*> built(plan.objects.size(), nullptr);
    std::vector<SceneObject*> roots;
    world.BeginLoad();
    // Parents come before children in buildOrder, and `built` is filled by plan index, so
    // built[p.parent] is set by the time a child needs it. If object 1 has parent 0, it is created
    // under built[0]; a plan root goes under `parent` if one is given, otherwise straight into the
    // scene.
    for (int i : plan.buildOrder) {
        const PlannedObject& p = plan.objects[static_cast<size_t>(i)];
        SceneObject* o;
        if (p.parent >= 0)
            o = &world.CreateObject(std::string(p.name.view()), nullptr,
                                    &built[static_cast<size_t>(p.parent)]->transform());
        else if (parent)
            o = &world.CreateObject(std::string(p.name.view()), nullptr, parent);
        else
            o = &world.CreateObject(std::string(p.name.view()), &scene, nullptr);
        if (p.parent < 0) roots.push_back(o);
        if (!p.tag.empty()) o->SetTag(p.tag.view());
        o->SetLayer(p.layer);
        o->transform().SetLocalPositionAndRotation(p.position, p.rotation);
        o->transform().SetLocalScale(p.scale);
        if (!p.active) o->SetActive(false);
        // Added in plan order, because the second pass pairs planned component k with
        // components()[k] of the object.
        for (const PlannedComponent& c : plan.ComponentsOf(p)) {
            Component& added = o->AddComponent(*c.type);
            if (!c.enabled) added.SetEnabled(false);
        }
        built[static_cast<size_t>(i)] = o;
    }
    // Fields wait for this second pass because a reference is stored as an object index: object 0
    // may refer to object 5, which exists only once the loop above has ended.
    SceneWriter w(plan, *assets_, built, &world);
    for (int i : plan.buildOrder) {
        const PlannedObject& p = plan.objects[static_cast<size_t>(i)];
        SceneObject* o = built[static_cast<size_t>(i)];
        const auto components = plan.ComponentsOf(p);
        for (size_t k = 0; k < components.size(); ++k)
            w.Component(p.name.view(), components[k], *o->components()[k]);
    }
    world.EndLoad();
    return roots;
}

Scene* SceneLoader::LoadScene(World& world, const std::string& path, const std::string& name,
                              int buildIndex, LevelReport& report) {
    auto plan = PlanFile(path, report);
    if (!plan) return nullptr;
    // The scene is created only after planning succeeded, so a faulty file adds no scene to the
    // world.
    Scene& scene = world.CreateScene(name, path, buildIndex);
    Build(*plan, world, scene);
    return &scene;
}

bool ReadDataAsset(const StructInfo& info, const nlohmann::json& doc, void* dst,
                   AssetLoadContext& ctx) {
    AssetStore* store = AssetStoreOf(ctx);
    if (!store) {
        ctx.Error("", "data assets can only be loaded through the level asset store");
        return false;
    }
    if (!doc.is_object()) {
        ctx.Error("", Concat("expected an object with the fields of ", info.name, ", got ",
                             DescribeJsonValue(doc)));
        return false;
    }
    // An empty plan: the walker then finds no object for a reference, which is the message a
    // data asset naming a scene object should get.
    ScenePlan plan;
    plan.file = ctx.path();
    plan.doc = std::make_unique<JsonTree>(JsonTree::FromJson(doc));
    LevelReport report;
    ValueChecker check(plan, *store, &report);
    check.SetSettings(store->settings());
    std::vector<FieldRecipe> fields;
    check.Fields(info.fields, info.name, plan.doc->root(), &fields, Path(""), {"$schema"});
    // The context takes only a pointer into this asset, so an error from another file is passed on
    // as text that carries its own location.
    for (const auto& e : report.errors()) {
        if (e.file == ctx.path())
            ctx.Error(e.pointer, e.message);
        else
            ctx.Error("", e.ToString());
    }
    // Nothing is written to `dst` until the whole document has passed.
    if (!report.ok()) return false;
    // Taken before the insertion, so the writer starts at the struct's own fields and not at any
    // the check has already put into the plan: with 3 there and 2 to add, it gets first 3 and
    // count 2.
    const auto first = static_cast<uint32_t>(plan.fields.size());
    plan.fields.insert(plan.fields.end(), fields.begin(), fields.end());
    const std::vector<SceneObject*> none;
    SceneWriter(plan, *store, none, nullptr)
        .Fields(first, static_cast<uint32_t>(fields.size()), dst);
    return true;
}

}  // namespace waymark

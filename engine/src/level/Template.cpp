/*
 * Turns a template document into an asset that holds a checked plan, and builds that plan into a
 * world as often as asked. Loading runs SceneLoader::Plan once, with the settings of the asset
 * store or defaults; a spawn hands the same constant plan to SceneLoader::Build, so no JSON is
 * read again. The template keeps a bare pointer to the store, which must therefore outlive it.
 */
#include "waymark/level/Template.h"

#include "ScenePlan.h"
#include "waymark/core/ProjectSettings.h"
#include "waymark/core/SceneObject.h"
#include "waymark/core/World.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/level/AssetStore.h"
#include "waymark/level/SceneLoader.h"

namespace waymark {

namespace {

std::unique_ptr<Asset> LoadTemplate(const nlohmann::json& doc, AssetLoadContext& ctx) {
    AssetStore* store = AssetStoreOf(ctx);
    if (!store) {
        ctx.Error("", "templates can only be loaded through the level asset store");
        return nullptr;
    }
    static const ProjectSettings kDefaults;
    SceneLoader loader(*store, store->settings() ? *store->settings() : kDefaults);
    LevelReport report;
    auto plan = loader.Plan(doc, ctx.path(), report, /*isTemplate=*/true);
    for (const auto& e : report.errors()) {
        // An error in another file cannot be placed by a pointer into this document, so it is
        // passed on as full text with an empty pointer.
        if (e.file == ctx.path())
            ctx.Error(e.pointer, e.message);
        else
            ctx.Error("", e.ToString());
    }
    if (!plan) return nullptr;
    auto t = std::make_unique<Template>(std::move(plan), *store);
    return t;
}

}  // namespace

WAYMARK_ASSET_KIND("template", {".template.json"}, &LoadTemplate, nullptr);

Template::Template(std::shared_ptr<const ScenePlan> plan, AssetStore& assets)
    : plan_(std::move(plan)), assets_(&assets) {
    if (!plan_->roots.empty())
        SetName(std::string(plan_->objects[static_cast<size_t>(plan_->roots[0])].name.view()));
}

Template::~Template() = default;

SceneObject& Template::Spawn(World& world, Transform* parent) const {
    static const ProjectSettings kDefaults;
    SceneLoader loader(*assets_, kDefaults);
    Scene* scene = parent ? &parent->object().scene() : world.activeScene();
    if (!scene) scene = &world.CreateScene("Untitled");
    world.BeginLoad();
    std::vector<SceneObject*> roots = loader.Build(*plan_, world, *scene, parent);
    SceneObject& root = *roots.front();
    root.SetName(root.name() + "(Clone)");
    world.EndLoad();
    return root;
}

SceneObject& Template::Spawn(World& world, Vec3 position, Quat rotation, Transform* parent) const {
    // Load pairs nest: this one stays open past the EndLoad of the inner Spawn, so the root is
    // moved into place before loading ends.
    world.BeginLoad();
    SceneObject& root = Spawn(world, parent);
    root.transform().SetPositionAndRotation(position, rotation);
    world.EndLoad();
    return root;
}

}  // namespace waymark

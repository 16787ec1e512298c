#pragma once
// Loads a scene given as JSON text (the scene-file format of docs/level-format.md) into a test
// world, the way a level file is loaded, and returns the problems found:
//
//     auto errors = LoadLevelSnippet(*world, R"({"objects": [{"name": "A", "components":
//     [...]}]})"); ASSERT_TRUE(errors.empty()) << errors.front();
//
// Objects go into the world's active scene (the fixture's "Test" scene). Asset paths are relative
// to tests/data unless the world's LevelAssets were pointed elsewhere first. The project's tags
// are the world's settings().tags; "Tool" is added to them, since levels use it.

// Header-only, so that test programs which do not load levels need not link the loader.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "waymark/core/World.h"
#include "waymark/level/LevelAssets.h"
#include "waymark/level/SceneLoader.h"

namespace waymark::test {

namespace detail {

inline AssetStore& SnippetStore(World& world) {
    if (!world.GetSystem<LevelAssets>()) {
        auto& assets = world.AddSystem<LevelAssets>();
        assets.SetRoot(WAYMARK_SOURCE_DIR "/tests/data", &world.settings());
    }
    auto& tags = world.settings().tags;
    if (std::find(tags.begin(), tags.end(), "Tool") == tags.end()) tags.push_back("Tool");
    return world.GetSystem<LevelAssets>()->store();
}

inline std::vector<std::string> RunSnippet(World& world, std::string_view json, bool build,
                                           std::vector<SceneObject*>* roots) {
    LevelReport report;
    AssetStore& store = SnippetStore(world);
    SceneLoader loader(store, world.settings());
    auto plan = loader.PlanText(json, "snippet", report);
    if (!plan) return report.Lines();
    if (build) {
        Scene* scene = world.activeScene();
        if (!scene) scene = &world.CreateScene("Snippet");
        auto made = loader.Build(*plan, world, *scene);
        if (roots) *roots = std::move(made);
    }
    return {};
}

}  // namespace detail

/// Loads `json` into the active scene; returns every problem ("file: /pointer: message"), or
/// nothing when it loaded. On a problem, nothing was created.
inline std::vector<std::string> LoadLevelSnippet(World& world, std::string_view json,
                                                 std::vector<SceneObject*>* roots = nullptr) {
    return detail::RunSnippet(world, json, true, roots);
}

/// The same scene file with its object list in reverse order. Children are built in the order
/// the file lists them, so this reverses every list of siblings too; a level must behave the
/// same either way.
inline std::string ReversedObjects(std::string_view json) {
    auto doc = nlohmann::ordered_json::parse(json, nullptr, true, true);
    if (auto it = doc.find("objects"); it != doc.end() && it->is_array())
        std::reverse(it->begin(), it->end());
    return doc.dump();
}

/// Checks `json` as a scene file without creating anything; returns the problems.
inline std::vector<std::string> CheckLevelSnippet(World& world, std::string_view json) {
    return detail::RunSnippet(world, json, false, nullptr);
}

}  // namespace waymark::test

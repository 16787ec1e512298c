// Assets named by input script `call` lines (a material, a sound clip, an animation clip), found
// in the world's asset store by their path in the project, loaded on first use as level data's
// references are.
#include <string>

#include "waymark/app/ScriptCall.h"
#include "waymark/level/LevelAssets.h"

namespace waymark {
namespace {

Asset* FindScriptAsset(World& world, ArgKind kind, std::string_view path, std::string& error) {
    const char* assetKind = AssetKindOfArg(kind);
    if (!*assetKind) return error = "not an asset", nullptr;
    AssetStore& store = world.EnsureSystem<LevelAssets>().store();
    if (Asset* a = store.Find(assetKind, path)) return a;
    LevelReport report;
    Asset* a = store.Load(assetKind, path, report, "", "");
    if (!a) {
        const auto lines = report.Lines();
        error = lines.empty() ? std::string("cannot be loaded") : lines.front();
    }
    return a;
}

[[maybe_unused]] const bool gRegistered = (SetScriptAssetFinder(&FindScriptAsset), true);

}  // namespace
}  // namespace waymark

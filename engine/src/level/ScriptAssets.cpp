// Assets named by input script `call` lines (a material, a sound clip, an animation clip), found
// in the world's asset store by their path in the project, loaded on first use as level data's
// references are.
#include <string>

#include "waymark/app/ScriptCall.h"
#include "waymark/level/LevelAssets.h"

namespace waymark {
namespace {

ResultOf<Asset*> FindScriptAsset(World& world, ArgKind kind, std::string_view path) {
    const char* assetKind = AssetKindOfArg(kind);
    if (!*assetKind) return Result::Fail("not an asset");
    AssetStore& store = world.EnsureSystem<LevelAssets>().store();
    if (Asset* a = store.Find(assetKind, path)) return a;
    LevelReport report;
    if (Asset* a = store.Load(assetKind, path, report, "", "")) return a;
    const auto lines = report.Lines();
    return Result::Fail(lines.empty() ? std::string("cannot be loaded") : lines.front());
}

[[maybe_unused]] const bool gRegistered = (SetScriptAssetFinder(&FindScriptAsset), true);

}  // namespace
}  // namespace waymark

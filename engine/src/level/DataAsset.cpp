/*
 * Fills a struct from a JSON document through the asset store: ReadStruct collects its problems in
 * a local report, which is passed on to the load context whether or not the read succeeded.
 */
#include "waymark/level/DataAsset.h"

#include "waymark/level/AssetStore.h"

namespace waymark {

void ForwardProblems(const LevelReport& report, AssetLoadContext& ctx) {
    for (const auto& e : report.errors()) {
        // Only a problem in the asset's own file keeps its JSON pointer; others go in as text.
        if (e.file == ctx.path())
            ctx.Error(e.pointer, e.message);
        else
            ctx.Error("", e.ToString());
    }
}

bool ReadDataAsset(const StructInfo& info, const nlohmann::json& doc, void* dst,
                   AssetLoadContext& ctx, const std::vector<std::string>& skip) {
    AssetStore* store = AssetStoreOf(ctx);
    if (!store) {
        ctx.Error("", "data assets can only be loaded through the level asset store");
        return false;
    }
    const JsonTree tree = JsonTree::FromJson(doc);
    LevelReport report;
    std::vector<std::string> keys{"$schema"};
    keys.insert(keys.end(), skip.begin(), skip.end());
    const bool ok = ReadStruct(info, tree.root(), dst, *store, ctx.path(), report, keys);
    ForwardProblems(report, ctx);
    return ok;
}

}  // namespace waymark

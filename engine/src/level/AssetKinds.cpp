/*
 * Keeps the program-wide list of asset kinds, which AssetStore searches by name to find a loader.
 */
#include "waymark/level/AssetKinds.h"

#include "waymark/core/Assert.h"

namespace waymark {

namespace {
// Created on first use, so kinds can register during static initialisation in any order.
std::vector<AssetKindInfo>& Kinds() {
    static std::vector<AssetKindInfo> kinds;
    return kinds;
}
}  // namespace

bool AssetKinds::Register(AssetKindInfo info) {
    WAYMARK_ASSERT(Find(info.kind) == nullptr, "asset kind registered twice");
    Kinds().push_back(std::move(info));
    return true;
}

// The pointer goes into the vector, so a later Register may invalidate it.
const AssetKindInfo* AssetKinds::Find(std::string_view kind) {
    for (const auto& k : Kinds())
        if (k.kind == kind) return &k;
    return nullptr;
}

const std::vector<AssetKindInfo>& AssetKinds::All() {
    return Kinds();
}

}  // namespace waymark

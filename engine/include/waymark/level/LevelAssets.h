#pragma once
// The asset store of a world, kept as a world system so that assets outlive every object of the
// world (components hold plain pointers to them).

#include <filesystem>
#include <memory>

#include "waymark/core/World.h"
#include "waymark/level/AssetStore.h"

namespace waymark {

class LevelAssets : public WorldSystem {
public:
    /// Its row in the frame table (core/World.h).
    static constexpr SystemOrder kOrder{SystemPhase::Scenes, 10};
    LevelAssets() : store_(std::make_unique<AssetStore>(".")) {}
    AssetStore& store() { return *store_; }
    /// Points the store at a project folder; only before anything has been loaded.
    void SetRoot(std::filesystem::path root, const ProjectSettings* settings = nullptr) {
        WAYMARK_ASSERT(store_->size() == 0, "the asset store already holds assets");
        store_ = std::make_unique<AssetStore>(std::move(root), settings);
    }

private:
    std::unique_ptr<AssetStore> store_;
};

}  // namespace waymark

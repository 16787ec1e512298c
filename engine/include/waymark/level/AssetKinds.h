#pragma once
// The kinds of asset files level data can refer to (materials, sound clips, curves, data
// assets, ...). Each kind registers a loader where its asset class lives; the level loader's
// asset store calls it the first time a level refers to a file of that kind, and keeps the
// result for the rest of the run.
//
//     WAYMARK_ASSET_KIND("material", {".material.json"}, &LoadMaterial, nullptr, &MaterialSchema);

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "waymark/core/Asset.h"

namespace waymark {

/// What a loader may ask of the store while it reads one asset file.
class AssetLoadContext {
public:
    virtual ~AssetLoadContext() = default;
    /// The project-relative path of the file being read.
    virtual const std::string& path() const = 0;
    /// Records a problem at `pointer` (a JSON pointer such as "/colour/2") of this file.
    virtual void Error(std::string pointer, std::string message) = 0;
    /// Records `unknown key "k"` at `pointer`, with the nearest of `valid` as a suggestion.
    void UnknownKey(std::string pointer, std::string_view key,
                    const std::vector<std::string>& valid);
    /// Loads another asset this one refers to (a texture of a material, say); nullptr after
    /// recording an error when it cannot.
    virtual Asset* Load(std::string_view kind, std::string_view relativePath) = 0;
    /// The file on disk behind a project-relative path, for loaders that read it themselves;
    /// empty (after recording an error) when the path leaves the project or does not exist.
    virtual std::filesystem::path Resolve(std::string_view relativePath) = 0;
};

struct AssetKindInfo {
    /// The kind's name in level data and in TypeDesc::assetKind ("material").
    std::string kind;
    /// File endings of this kind ("material.json", ".wav"); for messages and the schema.
    std::vector<std::string> extensions;
    /// Reads a JSON asset file (comments already stripped); null for non-JSON kinds.
    std::unique_ptr<Asset> (*loadJson)(const nlohmann::json& doc, AssetLoadContext& ctx) = nullptr;
    /// Reads any other file; null for JSON kinds.
    std::unique_ptr<Asset> (*loadFile)(const std::filesystem::path& file,
                                       AssetLoadContext& ctx) = nullptr;
    /// The JSON Schema (draft-07) of a JSON kind's files, for editors; null when it has none.
    nlohmann::json (*schema)() = nullptr;
};

class AssetKinds {
public:
    static bool Register(AssetKindInfo info);
    static const AssetKindInfo* Find(std::string_view kind);
    static const std::vector<AssetKindInfo>& All();
};

}  // namespace waymark

#define WAYMARK_ASSET_KIND(Name, ...)                                             \
    [[maybe_unused]] static const bool WAYMARK_CAT(waymarkAssetKind_, __LINE__) = \
        ::waymark::AssetKinds::Register(::waymark::AssetKindInfo{Name, __VA_ARGS__})

#ifndef WAYMARK_CAT
#define WAYMARK_CAT_(a, b) a##b
#define WAYMARK_CAT(a, b) WAYMARK_CAT_(a, b)
#endif

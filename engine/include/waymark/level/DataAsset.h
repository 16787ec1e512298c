#pragma once
// Designer data assets: a JSON file holding the fields of one registered struct, read the way a
// scene file reads a struct value (the same names, kinds, defaults and messages). A data asset
// class derives from Asset, names its kind in kAssetKind and registers its fields with
// WAYMARK_STRUCT; one line then makes the kind loadable:
//
//     WAYMARK_DATA_ASSET(BobbingPropertiesInfo, {".bobbing.json"});

#include <memory>

#include <nlohmann/json.hpp>

#include "waymark/level/AssetKinds.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

/// Reads the fields of struct `info` from `doc` into `dst`. Assets it names load through the
/// level's asset store; scene objects cannot be named (a data asset belongs to no scene).
/// Records every problem through `ctx` and returns false when there is one.
bool ReadDataAsset(const StructInfo& info, const nlohmann::json& doc, void* dst,
                   AssetLoadContext& ctx);

template <class T>
std::unique_ptr<Asset> LoadDataAsset(const nlohmann::json& doc, AssetLoadContext& ctx) {
    const StructInfo* info = TypeRegistry::Get().FindStruct(typeid(T));
    if (!info) {
        ctx.Error("", "this data asset's type is not registered");
        return nullptr;
    }
    auto asset = std::make_unique<T>();
    if (!ReadDataAsset(*info, doc, asset.get(), ctx)) return nullptr;
    return asset;
}

}  // namespace waymark

#define WAYMARK_DATA_ASSET(Class, ...) \
    WAYMARK_ASSET_KIND(Class::kAssetKind, __VA_ARGS__, &::waymark::LoadDataAsset<Class>, nullptr)

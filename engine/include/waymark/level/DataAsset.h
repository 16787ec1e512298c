#pragma once
// Designer data assets: a JSON file holding the fields of one registered struct, read the way a
// scene file reads a struct value (the same names, kinds, defaults and messages). A data asset
// class derives from Asset, names its kind in kAssetKind and registers its fields with
// WAYMARK_STRUCT; one line then makes the kind loadable:
//
//     WAYMARK_DATA_ASSET(BobbingPropertiesInfo, {".bobbing.json"});
//
// Other files that are no scene (the project file, materials, mixers, state machines) describe
// what they hold as registered structs too and read them with ReadStruct, so that they get the
// scene loader's checks and words; only what the registry cannot know (a file on disk, names
// that refer to each other) is left to their readers.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "waymark/core/Result.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/level/JsonTree.h"
#include "waymark/level/Schema.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

class AssetStore;

/// Reads the fields of struct `info` from the JSON object `doc` into `dst`, as a scene file's
/// struct value is read: the same kinds, ranges, messages and suggestions, each problem recorded
/// in `report` under `file` at its JSON pointer. Asset files it names load through `assets`;
/// keys in `skip` are left to the caller. Every field whose value is sound is written, so that
/// the caller can check those further; false when any problem was found. `pointer` is where
/// `doc` sits in the file (for an element the caller walks to itself).
bool ReadStruct(const StructInfo& info, const JsonNode& doc, void* dst, AssetStore& assets,
                const std::string& file, LevelReport& report,
                const std::vector<std::string>& skip = {}, const std::string& pointer = "");

/// Reads one value of `field`'s kind and range from `value` into that field of `owner`, with
/// the problems at `pointer`: for the values of a map, whose keys are names the file chooses.
bool ReadFieldValue(const FieldInfo& field, const JsonNode& value, void* owner, AssetStore& assets,
                    const std::string& file, const std::string& pointer, LevelReport& report);

/// Checks `value` as the "value" of an event list entry that sets `field` is checked (its kind,
/// range, enumeration names, and the field's name check through `checks`) and makes the
/// argument such an entry carries; the problem in the loader's words when it is wrong. A value
/// outside any scene names no object.
Result ReadSetValue(const FieldInfo& field, const JsonNode& value, ValueCheckContext& checks,
                    Arg& out);

/// The registration of struct type S.
template <class S>
const StructInfo& StructOf() {
    const StructInfo* info = TypeRegistry::Get().FindStruct(typeid(S));
    WAYMARK_ASSERT(info != nullptr, "struct type is not registered (WAYMARK_STRUCT)");
    return *info;
}

/// ReadStruct for a registered struct type S.
template <class S>
bool ReadStruct(const JsonNode& doc, S& dst, AssetStore& assets, const std::string& file,
                LevelReport& report, const std::vector<std::string>& skip = {},
                const std::string& pointer = "") {
    return ReadStruct(StructOf<S>(), doc, &dst, assets, file, report, skip, pointer);
}

/// Reads the fields of struct `info` from `doc` into `dst`. Assets it names load through the
/// level's asset store; scene objects cannot be named (a data asset belongs to no scene).
/// Keys in `skip` (and "$schema") are left to the caller. Records every problem through `ctx`
/// and returns false when there is one.
bool ReadDataAsset(const StructInfo& info, const nlohmann::json& doc, void* dst,
                   AssetLoadContext& ctx, const std::vector<std::string>& skip = {});
/// Records the problems of `report` through `ctx`: those of its file at their pointers, others
/// (in files it loaded) whole.
void ForwardProblems(const LevelReport& report, AssetLoadContext& ctx);

/// The JSON Schema of a file holding the fields of registered struct S, its defaults those of
/// a default-constructed S.
template <class S>
nlohmann::json FileSchemaOf(const std::string& title) {
    const S defaults{};
    return BuildFileSchema(
        StructFieldsSchema(StructOf<S>(), &defaults, {{"$schema", {{"type", "string"}}}}), title);
}

/// The schema of data asset class T's files ("Waymark bobbing properties files").
template <class T>
nlohmann::json DataAssetSchema() {
    return FileSchemaOf<T>(std::string("Waymark ") + T::kAssetKind + " files");
}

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

#define WAYMARK_DATA_ASSET(Class, ...)                                                            \
    WAYMARK_ASSET_KIND(Class::kAssetKind, __VA_ARGS__, &::waymark::LoadDataAsset<Class>, nullptr, \
                       &::waymark::DataAssetSchema<Class>)

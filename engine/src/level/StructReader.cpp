// Reading a registered struct from a file that is no scene (the project file, asset files),
// through the scene loader's value checker and writer, so that such files get its kinds, ranges
// and words.

#include <algorithm>

#include "LevelKinds.h"
#include "LoaderCommon.h"
#include "ScenePlan.h"
#include "SceneWriter.h"
#include "ValueChecker.h"
#include "waymark/core/Log.h"
#include "waymark/level/AssetStore.h"
#include "waymark/level/DataAsset.h"

namespace waymark {

using loader::Path;
using loader::SceneWriter;
using loader::ValueChecker;

bool ReadStruct(const StructInfo& info, const JsonNode& doc, void* dst, AssetStore& assets,
                const std::string& file, LevelReport& report, const std::vector<std::string>& skip,
                const std::string& pointer) {
    if (!doc.is_object()) {
        report.Add(file, pointer,
                   Concat("expected an object with the fields of ", info.name, loader::Got(doc)));
        return false;
    }
    // An empty plan: the checker then finds no object for a reference, which is the message a
    // file outside any scene naming a scene object should get.
    ScenePlan plan;
    plan.file = file;
    LevelReport own;
    ValueChecker check(plan, assets, &own);
    check.SetSettings(assets.settings());
    // Field by field, so that the sound ones are written even when another is not: callers
    // check what they read against more than the registry knows (files on disk, say), and
    // report those problems beside these.
    std::vector<FieldRecipe> sound;
    const Path root(pointer);
    for (const auto& [key, v] : doc.items()) {
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        const Path fp(root, key);
        const FieldInfo* field = info.FindField(key);
        if (!field) {
            check.Error(fp, loader::Unknown("field", key, loader::FieldNames(info.fields), true,
                                            Concat(" of ", info.name)));
            continue;
        }
        if (field->hidden) {
            check.Error(fp, Concat("field \"", key, "\" of ", info.name,
                                   " is run-time state and cannot be set from level data"));
            continue;
        }
        const size_t before = own.errors().size();
        FieldRecipe r;
        r.field = field;
        check.Field(*field, v, &r.value, fp);
        if (own.errors().size() == before) sound.push_back(r);
    }
    report.Append(own);
    // After the recipes of values inside them (struct fields), which checking appended.
    const auto first = static_cast<uint32_t>(plan.fields.size());
    plan.fields.insert(plan.fields.end(), sound.begin(), sound.end());
    const std::vector<SceneObject*> none;
    SceneWriter(plan, assets, none, nullptr)
        .Fields(first, static_cast<uint32_t>(sound.size()), dst);
    return own.ok();
}

bool ReadFieldValue(const FieldInfo& field, const JsonNode& value, void* owner, AssetStore& assets,
                    const std::string& file, const std::string& pointer, LevelReport& report) {
    ScenePlan plan;
    plan.file = file;
    LevelReport own;
    ValueChecker check(plan, assets, &own);
    check.SetSettings(assets.settings());
    FieldRecipe r;
    r.field = &field;
    check.Field(field, value, &r.value, Path(pointer));
    report.Append(own);
    if (!own.ok()) return false;
    const auto first = static_cast<uint32_t>(plan.fields.size());
    plan.fields.push_back(r);
    const std::vector<SceneObject*> none;
    SceneWriter(plan, assets, none, nullptr).Fields(first, 1, owner);
    return true;
}

Result ReadSetValue(const FieldInfo& field, const JsonNode& value, ValueCheckContext& checks,
                    Arg& out) {
    WAYMARK_ASSERT(field.set != nullptr, "the field is one an entry can set");
    ScenePlan plan;
    AssetStore assets({}, &checks.settings());
    LevelReport report;
    ValueChecker check(plan, assets, &report);
    check.SetSettings(&checks.settings());
    check.SetChecks(&checks, nullptr);
    ValueRecipe recipe;
    check.Field(field, value, &recipe, Path(""));
    if (!report.ok()) return Result::Fail(report.errors().front().message);
    ArgRecipe arg;
    arg.kind = field.setArg;
    loader::LevelKind(field.type->kind).argOf(recipe, arg);
    const std::vector<SceneObject*> none;
    out = SceneWriter(plan, assets, none, nullptr).Argument(arg);
    return Result::Ok();
}

}  // namespace waymark

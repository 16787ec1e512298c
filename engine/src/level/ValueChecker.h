#pragma once
// Checking: the value walker checks values, records their problems and loads the assets they
// name; with a plan to record into, it also writes down each value that passes, decoded, for
// building.

#include <string>
#include <vector>

#include "LoaderCommon.h"
#include "ScenePlan.h"
#include "waymark/level/AssetStore.h"
#include "waymark/level/LevelError.h"
#include "waymark/level/SceneLoader.h"
#include "waymark/reflect/ValueCheck.h"

namespace waymark::loader {

class ValueChecker {
public:
    ValueChecker(ScenePlan& plan, AssetStore& assets, LevelReport* report)
        : plan_(plan), assets_(assets), report_(report) {}

    void Error(const std::string& pointer, std::string message);
    void Error(const Path& at, std::string message);

    // The object a reference value names: >= 0 an index, -1 none (null), -2 a problem.
    int Reference(const JsonNode& v, const Path& ptr, bool allowNone);

    int FindPath(std::string_view path) const;

    std::vector<std::string> AllPaths() const;

    void VectorError(const JsonNode& v, std::initializer_list<size_t> sizes, const Path& ptr,
                     std::string otherwise);

    // One field's value, with the field's name check when it has one.
    void Field(const FieldInfo& field, const JsonNode& v, ValueRecipe* out, const Path& fp);

    // A value of the field's kind, against the field's range: a number, each number of a
    // vector or of a list of numbers, the length of a string or a list.
    void Range(const FieldInfo& field, const TypeDesc& t, const JsonNode& v, const Path& fp);

    /// Checks the fields of an object value; with `out`, records those that pass (in key
    /// order, the order building writes them in).
    void Fields(const std::vector<FieldInfo>& fields, const std::string& owner,
                const JsonNode& node, std::vector<FieldRecipe>* out, const Path& ptr,
                const std::vector<std::string>& reserved);

    void Value(const TypeDesc& t, const JsonNode& v, ValueRecipe* out, const Path& ptr);

    void Keep(const std::vector<FieldRecipe>& fields, ValueRecipe* out);

    void LayerMaskValue(const JsonNode& v, ValueRecipe* out, const Path& ptr);

    int LayerOf(const JsonNode& v, const Path& ptr);

    void EventListValue(const JsonNode& v, ValueRecipe* out, const Path& ptr);

    void Entry(const JsonNode& e, std::vector<EntryRecipe>* out, const Path& ptr);

    // {"target": ..., "component": ..., "set": "canMove", "value": true}: writes a designer field
    // when the list is raised. The value is checked as the field's own (kind, range, name check).
    void SetEntry(const JsonNode& e, std::vector<EntryRecipe>* out, const Path& ptr,
                  const TypeInfo& ct, int target, int component, bool kept,
                  const std::string& keptPath);

    // {"persistent": "GameManager"}: an object kept across scene loads, found when the list is
    // raised.
    bool KeptPath(const JsonNode& v, const Path& ptr, std::string& path);

    bool ArgumentValue(ArgKind kind, const JsonNode& a, const Path& ptr, ArgRecipe& out);

    void SetSettings(const ProjectSettings* s) { settings_ = s; }
    void SetChecks(ValueCheckContext* checks, BuildOrderFacts* facts);

private:
    ScenePlan& plan_;
    AssetStore& assets_;
    LevelReport* report_;
    const ProjectSettings* settings_ = nullptr;
    ValueCheckContext* checks_ = nullptr;
    BuildOrderFacts* facts_ = nullptr;
};

}  // namespace waymark::loader

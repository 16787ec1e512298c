#pragma once
// Planning: a scene or template file's objects, parents, tags, layers and components, then the
// fields of every component (checked by ValueChecker), into a ScenePlan.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "LoaderCommon.h"
#include "ScenePlan.h"
#include "ValueChecker.h"

namespace waymark::loader {

class ScenePlanner {
public:
    ScenePlanner(ScenePlan& plan, AssetStore& assets, const ProjectSettings& settings,
                 LevelReport& report, ValueCheckContext* checks, BuildOrderFacts* facts)
        : plan_(plan),
          assets_(assets),
          settings_(settings),
          report_(report),
          checks_(checks),
          facts_(facts) {}

    void Error(const std::string& ptr, std::string message);
    void Error(const Path& at, std::string message) { Error(at.Pointer(), std::move(message)); }

    void Run();

private:
    // The objects this scene keeps across loads: each root (with its subtree) that holds a
    // component of a KeptAcrossLoads type, anywhere below it.
    void CollectKept();

    void Object(size_t index, const JsonNode& o);

    // The names a misspelt tag is compared with; none for a project with so many tags that
    // comparing each misspelling with all of them would take longer than the lint itself.
    const std::vector<std::string>& TagSuggestions();

    bool KnownTag(std::string_view tag);

    void Components(PlannedObject& p, const JsonNode& v, const Path& ptr);

    void Parents(const JsonNode& objects);

    static constexpr int kMaxNesting = 256;

    /// Depth of each object below its root (0 for a root), or -1 when its chain of parents does
    /// not reach a root (an unresolved parent or a cycle).
    static void Depths(const std::vector<int>& parent, std::vector<int>& depth);

    template <class Known>
    void RebuildTree(const std::vector<int>& parent, Known& known);

    void FieldsPass();

    void NameField(ValueChecker& w, size_t object, const PlannedComponent& c, const FieldInfo& f);

    ScenePlan& plan_;
    AssetStore& assets_;
    const ProjectSettings& settings_;
    LevelReport& report_;
    ValueCheckContext* checks_;
    BuildOrderFacts* facts_;
    std::unordered_set<std::string> tags_;
    std::vector<std::string> tagNames_;
};

}  // namespace waymark::loader

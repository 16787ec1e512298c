#pragma once
// The scene-file loader. A scene (or template) file is first read into a plan: every object,
// parent, component, field value, reference, asset and event-list entry is checked, and every
// problem is collected. Only a plan without problems is built, between World::BeginLoad and
// EndLoad, so that all objects exist and all references are resolved before the first awake,
// and nothing is ever half-loaded. See docs/level-format.md for the format.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "waymark/core/LoadProgress.h"
#include "waymark/level/AssetStore.h"
#include "waymark/level/Json.h"
#include "waymark/level/LevelError.h"

namespace waymark {

class Scene;
class SceneObject;
class Transform;
class World;
struct FieldInfo;
struct TypeInfo;
struct ProjectSettings;
struct ScenePlan;
class JsonTree;

/// A component that wants to know which of its fields a level set (to tell a field left out
/// from one set to its default value) implements this; the loader calls it for each such field
/// before the component awakes.
class LevelFieldListener {
public:
    virtual ~LevelFieldListener() = default;
    virtual void OnFieldLoaded(const FieldInfo& field) = 0;
};

/// What planning learns across the scenes of a build order, for checks that need them all: the
/// objects kept across scene loads (the subtree of a root holding a component whose type is
/// KeptAcrossLoads) and the event-list entries that call them with {"persistent": "Path"}.
struct BuildOrderFacts {
    struct KeptObject {
        std::string path;
        std::string file;
        std::vector<const TypeInfo*> components;
        bool unknownComponent = false;  // one of its components names no type (reported)
    };
    struct KeptCall {
        std::string file;
        std::string pointer;  // of the entry
        std::string path;
        const TypeInfo* component = nullptr;
    };
    std::vector<KeptObject> kept;
    std::vector<KeptCall> calls;

    /// Reports each call whose object no scene keeps, or whose object lacks the component.
    void Check(LevelReport& report) const;
};

class LevelChecks;

class SceneLoader {
public:
    /// Tags and layer names come from `settings`; assets load through `assets`. Both must outlive
    /// the loader and every plan it makes.
    SceneLoader(AssetStore& assets, const ProjectSettings& settings);

    /// Reads and checks a scene file given relative to the project folder. Null (with the
    /// problems in `report`) when the file is missing or has any problem.
    std::shared_ptr<const ScenePlan> PlanFile(const std::string& path, LevelReport& report);
    /// Same for the text of a scene file; `file` names it in messages.
    std::shared_ptr<const ScenePlan> PlanText(std::string_view text, const std::string& file,
                                              LevelReport& report);
    /// Same for parsed JSON. A template must have one root object.
    std::shared_ptr<const ScenePlan> Plan(const Json& doc, const std::string& file,
                                          LevelReport& report, bool isTemplate = false);

    /// Creates the objects of a checked plan in `scene`; the roots go under `parent` when given.
    /// Awakes happen at the outermost World::EndLoad (here, unless the caller opened a load).
    /// Returns the root objects in file order.
    std::vector<SceneObject*> Build(const ScenePlan& plan, World& world, Scene& scene,
                                    Transform* parent = nullptr);

    /// Plans and builds a scene file into a new loaded scene named `name`. Null when the file
    /// has problems; then no scene and no object has been created.
    Scene* LoadScene(World& world, const std::string& path, const std::string& name, int buildIndex,
                     LevelReport& report);

    AssetStore& assets() const { return *assets_; }

    /// Planning from now on adds what it learns to `facts` (nullptr stops it); lint sets this
    /// for the scenes of a build order, then calls BuildOrderFacts::Check.
    void CollectFacts(BuildOrderFacts* facts) { facts_ = facts; }
    /// Reading, planning and building from now on report how far they got to `progress`.
    void SetProgress(LoadProgress::Span progress) { progress_ = progress; }

private:
    std::shared_ptr<const ScenePlan> PlanTree(std::unique_ptr<JsonTree> doc,
                                              const std::string& file, LevelReport& report,
                                              bool isTemplate);

    AssetStore* assets_;
    const ProjectSettings* settings_;
    std::shared_ptr<LevelChecks> checks_;
    BuildOrderFacts* facts_ = nullptr;
    LoadProgress::Span progress_;
};

}  // namespace waymark

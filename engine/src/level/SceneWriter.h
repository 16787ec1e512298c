#pragma once
// Building: writing recipes into built objects (or a data asset): a plan already checked, so
// nothing can go wrong here.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ScenePlan.h"
#include "waymark/level/AssetStore.h"
#include "waymark/reflect/Arg.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {
class Component;
class EventList;
class SceneObject;
class World;
}  // namespace waymark

namespace waymark::loader {

class SceneWriter {
public:
    SceneWriter(const ScenePlan& plan, AssetStore& assets, const std::vector<SceneObject*>& built,
                World* world)
        : plan_(plan), assets_(assets), built_(built), world_(world) {}

    void Component(std::string_view objectName, const PlannedComponent& c, Component& comp);

    void Fields(uint32_t first, uint32_t count, void* owner);

    void Value(const TypeDesc& t, const ValueRecipe& r, void* dst);

    void Entry(const EntryRecipe& e, EventList& list);

    Arg Argument(const ArgRecipe& a);

    /// Writes a checked event list into the list at `dst`, named after the object, component
    /// and field being written.
    void EventListValue(const ValueRecipe& r, void* dst);

    const ScenePlan& plan() const { return plan_; }
    AssetStore& assets() { return assets_; }
    /// The built object of plan index `i`.
    SceneObject* built(int32_t i) const { return built_[static_cast<size_t>(i)]; }
    /// False while writing a data asset, which has no objects.
    bool HasBuilt() const { return !built_.empty(); }

private:
    const ScenePlan& plan_;
    AssetStore& assets_;
    const std::vector<SceneObject*>& built_;
    World* world_;
    std::string_view objectName_, componentName_;
    const waymark::Component* component_ = nullptr;        // whose fields are being written
    std::string listName_;                                 // reused for every list's name
    std::unordered_map<const TypeInfo*, int8_t> listens_;  // -1 not known yet
};

}  // namespace waymark::loader

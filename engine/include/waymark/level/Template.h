#pragma once
// A template (prefab): an object hierarchy kept in its own file ("*.template.json", the scene
// format with exactly one root object) that components copy into the running game. Fields of
// type `Template*` refer to one by path; the asset store keeps it for the run.

#include <memory>

#include "waymark/core/Asset.h"
#include "waymark/core/Math.h"

namespace waymark {

class AssetStore;
class SceneObject;
class Transform;
class World;
struct ScenePlan;

class Template : public Asset {
public:
    static constexpr const char* kAssetKind = "template";

    Template(std::shared_ptr<const ScenePlan> plan, AssetStore& assets);
    ~Template() override;

    /// Creates a copy of the template under `parent` (or at the root of the active scene), with
    /// the root's placement from the file; it awakes before this returns (unless a load is open).
    SceneObject& Spawn(World& world, Transform* parent = nullptr) const;
    /// Same, with the root placed at a world position and rotation before it awakes.
    SceneObject& Spawn(World& world, Vec3 position, Quat rotation,
                       Transform* parent = nullptr) const;

    const ScenePlan& plan() const { return *plan_; }

private:
    std::shared_ptr<const ScenePlan> plan_;
    AssetStore* assets_;
};

}  // namespace waymark

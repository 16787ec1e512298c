#pragma once
// Warnings about what a component needs beyond its own fields, declared in its registration
// (TypeBuilder::Needs, Required, Lint): partners on its own object or in its scene, references
// it cannot work without, and its own checks (a partner's asset, a value that makes it do
// nothing). Lint and the loader both run them on a checked plan; they warn and the level still
// loads, since the component reports the same problem at run time and the game goes on.

#include <functional>

namespace waymark {

class AssetStore;
class LevelReport;
struct ScenePlan;
struct TypeInfo;

/// Warns about every component of `plan` (read before it is sealed); the partners it needs in
/// its scene that the scene lacks are kept in the plan for CheckSceneNeeds.
void CheckPartners(ScenePlan& plan, AssetStore& assets, LevelReport& report);

/// Whether an object kept across loads holds a component of a type (or a type derived from it).
using KeptHolds = std::function<bool(const TypeInfo&)>;

/// Warns about each partner a component of `plan` needs in its scene that neither the scene nor
/// a kept object holds: lint asks the kept objects of the whole build order, a load the world's.
void CheckSceneNeeds(const ScenePlan& plan, const KeptHolds& kept, LevelReport& report);

}  // namespace waymark

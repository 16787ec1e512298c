#pragma once
// What a component's own check (TypeBuilder::Lint) sees of its level data, between reading and
// building: its field values as the level gives them (defaults for the rest), the other objects
// and components of the scene, the assets, and a way to warn at the component's place. Lint and
// the loader run the checks the same way, so a warning reads the same in both.
//
//     void CheckRadius(LintView& v) {
//         if (v.Float("RayRadius") == 0.f) v.Warn("RayRadius", "is 0: the ray hits nothing");
//     }

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "waymark/core/Math.h"
#include "waymark/reflect/ComponentDocs.h"

namespace waymark {

class AssetStore;
class LevelReport;
struct FieldInfo;
struct PlannedComponent;
struct ScenePlan;
struct TypeInfo;
struct ValueRecipe;

class LintView {
public:
    /// The view of `component` on object `object` of a checked plan; warnings go to `report`.
    LintView(const ScenePlan& plan, size_t object, const PlannedComponent& component,
             AssetStore& assets, LevelReport& report);

    /// The component's type.
    const TypeInfo& type() const { return *type_; }
    /// The object the component is on, as an index among the scene's objects.
    int object() const { return static_cast<int>(object_); }
    /// An object's name and layer, by its index among the scene's objects.
    std::string_view ObjectName(int object) const;
    uint8_t Layer(int object) const;
    /// The object's parent, or -1 for a root.
    int Parent(int object) const;
    /// The loader's assets: those the level names are loaded by the time the checks run.
    AssetStore& assets() const { return *assets_; }

    // Field values as the level sets them, else the field's default. A name the type does not
    // have is a programmer's mistake.
    bool Bool(std::string_view field) const;
    int32_t Int(std::string_view field) const;
    float Float(std::string_view field) const;
    Vec3 Vector(std::string_view field) const;
    uint32_t Mask(std::string_view field) const;
    std::string String(std::string_view field) const;
    /// The path of the asset a field names, "" for none.
    std::string AssetPath(std::string_view field) const;
    /// The object a reference field names (an object or a component reference), or -1.
    int Reference(std::string_view field) const;
    /// True when a reference field (to an object, a component or an asset) names something.
    bool Refers(std::string_view field) const;
    /// The objects a list of references names (-1 for an empty entry).
    std::vector<int> References(std::string_view field) const;
    /// A list of strings.
    std::vector<std::string> StringList(std::string_view field) const;
    /// For a list of structs: the string field `member` of each element.
    std::vector<std::string> Strings(std::string_view listField, std::string_view member) const;
    /// True when the level data writes the field (rather than leaving its default).
    bool Sets(std::string_view field) const;

    /// True when the object holds a component of type `t` or of a type derived from it.
    bool Has(int object, const TypeInfo& t) const;
    /// The view of the object's first component of type `t` (or derived), if it has one.
    std::optional<LintView> Partner(int object, const TypeInfo& t) const;

    /// Warns about `field` of this component ("" for the component as a whole); a path inside
    /// it is written as a pointer ("Objects/2").
    void Warn(std::string_view field, std::string message) const;

private:
    const FieldInfo& FieldNamed(std::string_view name) const;
    // The level's value of the field, or null when it leaves the default.
    const ValueRecipe* Recipe(const FieldInfo& f) const;
    const void* Default(const FieldInfo& f) const;

    const ScenePlan* plan_;
    size_t object_;
    const PlannedComponent* component_;
    const TypeInfo* type_;
    AssetStore* assets_;
    LevelReport* report_;
};

}  // namespace waymark

#pragma once
// The checked form of a scene or template file, between reading and building.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "waymark/core/Math.h"
#include "waymark/level/Json.h"

namespace waymark {

struct TypeInfo;

struct PlannedComponent {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    const Json* node = nullptr;  // inside ScenePlan::doc
    std::string pointer;
};

struct PlannedObject {
    std::string name;
    std::string id;  // "" when the file gives none
    int parent = -1;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    Vec3 scale{1.f};
    std::vector<PlannedComponent> components;
    std::vector<int> children;  // in file order
    std::string pointer;
    bool broken = false;  // its entry, or its parent's, has a problem
    // One of its components names no type: already reported, so references to its components
    // are not reported again.
    bool unknownComponent = false;
};

struct ScenePlan {
    std::string file;
    Json doc;
    bool isTemplate = false;
    std::vector<PlannedObject> objects;
    std::vector<int> roots;       // in file order
    std::vector<int> buildOrder;  // parents before children
    std::unordered_map<std::string, int> ids;

    // Paths: the objects named so under a parent (-1 for the roots), in file order. The keys
    // view the names in `objects`, which do not move once planned.
    struct NameKey {
        int parent;
        std::string_view name;
        bool operator==(const NameKey&) const = default;
    };
    struct NameKeyHash {
        size_t operator()(const NameKey& k) const {
            return std::hash<std::string_view>()(k.name) * 31u + static_cast<size_t>(k.parent + 1);
        }
    };
    std::unordered_map<NameKey, std::vector<int>, NameKeyHash> byName;

    /// Rebuilds `byName` from `roots` and the children lists.
    void IndexNames() {
        byName.clear();
        for (int r : roots)
            byName[{-1, objects[static_cast<size_t>(r)].name}].push_back(r);
        for (size_t i = 0; i < objects.size(); ++i)
            for (int c : objects[i].children)
                byName[{static_cast<int>(i), objects[static_cast<size_t>(c)].name}].push_back(c);
    }
};

}  // namespace waymark

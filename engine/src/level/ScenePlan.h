#pragma once
// The checked form of a scene or template file, between reading and building. Planning reads
// the file's JSON tree; what building needs is kept as recipes of decoded values (field values,
// object indices for references, bound event-list entries), so that a kept plan holds no JSON
// and building looks nothing up by name.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "waymark/level/JsonTree.h"
#include "waymark/core/Math.h"
#include "waymark/reflect/Arg.h"

namespace waymark {

struct FieldInfo;
struct OperationInfo;
struct TypeInfo;

/// A decoded field value. Which members mean something depends on the field's type.
struct ValueRun {
    const char* chars;  // string, asset path ("" for none), event-list label
    // List elements (ScenePlan::values), struct fields (fields) or list entries (entries).
    uint32_t first, count;
};

struct ValueRecipe {
    union {
        int64_t number;                    // bool, int, enum value, layer bits
        float f[4] = {0.f, 0.f, 0.f, 0.f};  // float, vectors, rotation (a Quat), colour
        ValueRun run;
    };
    uint32_t size = 0;   // of the text
    int32_t index = -1;  // the object a reference names (-1: none)

    std::string_view Text() const { return size ? std::string_view(run.chars, size) : ""; }
    void SetText(std::string_view s) {
        run.chars = s.data();
        size = static_cast<uint32_t>(s.size());
    }
};

struct FieldRecipe {
    const FieldInfo* field = nullptr;
    ValueRecipe value;
};

struct ArgRecipe {
    const char* chars = nullptr;  // string, or asset path (none when empty)
    uint32_t size = 0;
    union {
        int32_t i = 0;
        float f;
    };
    int32_t object = -1;
    ArgKind kind = ArgKind::None;
    bool b = false;

    std::string_view Text() const { return size ? std::string_view(chars, size) : ""; }
    void SetText(std::string_view s) {
        chars = s.data();
        size = static_cast<uint32_t>(s.size());
    }
};

struct EntryRecipe {
    const OperationInfo* operation = nullptr;
    ArgRecipe arg;
    int32_t target = -1;     // object index; -1 for an entry calling a kept object
    int32_t kept = -1;       // in ScenePlan::kept
    int32_t component = -1;  // index among the target's components
};

/// The object a {"persistent": path} entry calls, found when its list is raised.
struct KeptTarget {
    const TypeInfo* type = nullptr;
    std::string_view path;
};

struct PlannedComponent {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    uint32_t fileIndex = 0;  // in the object's "components" array
    uint32_t firstField = 0, fieldCount = 0;  // in ScenePlan::fields
};

/// An object's components: a run of ScenePlan::components.
class ComponentRun {
public:
    ComponentRun() = default;
    ComponentRun(std::vector<PlannedComponent>& all) : all_(&all), first_(all.size()) {}
    void Add(const PlannedComponent& c) {
        all_->push_back(c);
        ++count_;
    }
    size_t size() const { return count_; }
    PlannedComponent* begin() const { return all_ ? all_->data() + first_ : nullptr; }
    PlannedComponent* end() const { return begin() + count_; }
    PlannedComponent& operator[](size_t i) const { return begin()[i]; }

private:
    std::vector<PlannedComponent>* all_ = nullptr;
    uint32_t first_ = 0, count_ = 0;
};

struct PlannedObject {
    std::string_view name;  // in ScenePlan::text
    std::string_view tag = "Untagged";
    int parent = -1;
    uint8_t layer = 0;  // 0 to 31
    bool active = true;
    bool broken = false;  // its entry, or its parent's, has a problem
    // One of its components names no type: already reported, so references to its components
    // are not reported again.
    bool unknownComponent = false;
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    Vec3 scale{1.f};
    ComponentRun components;
};

/// Strings of a plan, each kept once.
class PlanText {
public:
    std::string_view Intern(std::string_view s) {
        if (s.empty()) return {};
        if (auto it = index_.find(s); it != index_.end()) return *it;
        std::string_view kept = arena_.CopyString(s);
        index_.insert(kept);
        return kept;
    }
    /// Once planned, nothing more is added.
    void Seal() { std::unordered_set<std::string_view>().swap(index_); }

private:
    JsonTree arena_;
    std::unordered_set<std::string_view> index_;
};

struct ScenePlan {
    ScenePlan() = default;
    ScenePlan(const ScenePlan&) = delete;  // objects point into `components`
    ScenePlan& operator=(const ScenePlan&) = delete;

    std::string file;
    std::unique_ptr<JsonTree> doc;  // while planning
    bool isTemplate = false;
    std::vector<PlannedObject> objects;
    std::vector<int> roots;       // in file order
    std::vector<int> buildOrder;  // parents before children
    std::vector<PlannedComponent> components;
    std::vector<FieldRecipe> fields;
    std::vector<ValueRecipe> values;
    std::vector<EntryRecipe> entries;
    std::vector<KeptTarget> kept;
    PlanText text;

    // While planning: each object's children in file order, each component's file entry (by
    // index in `components`), ids, and paths (the objects named so under a parent, -1 for the roots,
    // in file order).
    std::vector<std::vector<int>> children;
    std::vector<const JsonNode*> componentNodes;
    std::unordered_map<std::string, int> ids;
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

    const JsonNode& NodeOf(const PlannedComponent& c) const {
        return *componentNodes[static_cast<size_t>(&c - components.data())];
    }

    static std::string ObjectPointer(size_t index) { return "/objects/" + std::to_string(index); }
    std::string ComponentPointer(size_t object, const PlannedComponent& c) const {
        return ObjectPointer(object) + "/components/" + std::to_string(c.fileIndex);
    }

    /// Rebuilds `byName` from `roots` and the children lists.
    void IndexNames() {
        byName.clear();
        byName.reserve(objects.size());
        for (int r : roots)
            byName[{-1, objects[static_cast<size_t>(r)].name}].push_back(r);
        for (size_t i = 0; i < objects.size(); ++i)
            for (int c : children[i])
                byName[{static_cast<int>(i), objects[static_cast<size_t>(c)].name}].push_back(c);
    }

    /// Drops what only planning needs.
    void Seal() {
        doc.reset();
        std::unordered_map<std::string, int>().swap(ids);
        decltype(byName)().swap(byName);
        decltype(children)().swap(children);
        decltype(componentNodes)().swap(componentNodes);
        objects.shrink_to_fit();
        components.shrink_to_fit();
        fields.shrink_to_fit();
        values.shrink_to_fit();
        entries.shrink_to_fit();
        text.Seal();
    }
};

}  // namespace waymark

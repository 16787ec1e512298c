#pragma once
// The checked form of a scene or template file, between reading and building. Planning reads
// the file's JSON tree; what building needs is kept as recipes of decoded values (field values,
// object indices for references, bound event-list entries), so that a kept plan holds no JSON
// and building looks nothing up by name.

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "waymark/core/Assert.h"
#include "waymark/core/Math.h"
#include "waymark/level/JsonTree.h"
#include "waymark/reflect/Arg.h"

namespace waymark {

struct FieldInfo;
struct OperationInfo;
struct TypeInfo;

/// A text of the plan's arena in a pointer's room: its length is stored just before its
/// characters. Empty (a null pointer) for "". Trivial, so that it can sit in a union: give it
/// `{}` to start empty.
class PlanString {
public:
    PlanString() = default;
    std::string_view view() const {
        if (!chars_) return {};
        uint32_t size;
        std::memcpy(&size, chars_ - sizeof size, sizeof size);
        return {chars_, size};
    }
    bool empty() const { return chars_ == nullptr; }

private:
    friend class PlanText;
    explicit PlanString(const char* chars) : chars_(chars) {}
    const char* chars_;
};

/// List elements (ScenePlan::values), struct fields (fields) or list entries (entries).
struct ValueRun {
    PlanString label;  // an event list's label ("cases[0].event")
    uint32_t first, count;
};

/// A decoded field value. Which member means something depends on the field's type.
struct ValueRecipe {
    union {
        int64_t number;                     // bool, int, enum value, layer bits
        float f[4] = {0.f, 0.f, 0.f, 0.f};  // float, vectors, rotation (a Quat), colour
        PlanString text;                    // string, asset path (empty for none)
        ValueRun run;                       // list, struct, event list
        int32_t index;                      // the object a reference names (-1: none)
    };
};

struct FieldRecipe {
    const FieldInfo* field = nullptr;
    ValueRecipe value;
};

struct ArgRecipe {
    PlanString text{};  // string, or asset path (none when empty)
    union {
        int32_t i = 0;
        float f;
        bool b;
        int32_t object;  // the object index (-1: none)
    };
    ArgKind kind = ArgKind::None;
    // The entry sets `field` rather than calling `operation` (kept here, in what would be
    // padding, so that an entry stays small).
    bool setsField = false;
};

struct EntryRecipe {
    union {
        const OperationInfo* operation = nullptr;
        const FieldInfo* field;  // when arg.setsField
    };
    ArgRecipe arg;
    int32_t target = -1;  // object index; -1 for an entry calling a kept object
    // Index among the target's components, or, for an entry calling a kept object, its index in
    // ScenePlan::kept: an entry has one or the other, and so stays at 32 bytes.
    int32_t component = -1;

    bool CallsKept() const { return target < 0; }
};

/// The object a {"persistent": path} entry calls, found when its list is raised.
struct KeptTarget {
    const TypeInfo* type = nullptr;
    PlanString path{};
};

struct PlannedComponent {
    const TypeInfo* type = nullptr;
    uint32_t firstField = 0;  // in ScenePlan::fields
    uint32_t fieldCount : 31 = 0;
    uint32_t enabled : 1 = 1;
};

struct PlannedObject {
    PlanString name{};  // empty when the entry has none (reported)
    PlanString tag{};   // empty for "Untagged"
    int32_t parent = -1;
    uint8_t layer = 0;  // 0 to 31
    bool active = true;
    bool broken = false;  // its entry, or its parent's, has a problem
    // One of its components names no type: already reported, so references to its components
    // are not reported again.
    bool unknownComponent = false;
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    Vec3 scale{1.f};
    uint32_t firstComponent = 0, componentCount = 0;  // in ScenePlan::components
};

/// Strings of a plan, each kept once.
class PlanText {
public:
    PlanString Intern(std::string_view s) {
        if (s.empty()) return {};
        if (auto it = index_.find(s); it != index_.end()) return PlanString(it->data());
        WAYMARK_ASSERT(s.size() <= UINT32_MAX, "plan texts are at most 4 GB");
        const auto size = static_cast<uint32_t>(s.size());
        char* at = static_cast<char*>(arena_.Allocate(sizeof size + s.size())) + sizeof size;
        std::memcpy(at - sizeof size, &size, sizeof size);
        std::memcpy(at, s.data(), s.size());
        index_.insert(std::string_view(at, s.size()));
        return PlanString(at);
    }
    /// Once planned, nothing more is added.
    void Seal() { std::unordered_set<std::string_view>().swap(index_); }

private:
    JsonTree arena_;
    std::unordered_set<std::string_view> index_;  // of the characters of each text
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

    // While planning: each object's children in file order, each component's file entry and
    // its index in its object's "components" array (by index in `components`), ids, and paths
    // (the objects named so under a parent, -1 for the roots, in file order).
    std::vector<std::vector<int>> children;
    std::vector<const JsonNode*> componentNodes;
    std::vector<uint32_t> componentFileIndex;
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

    std::span<PlannedComponent> ComponentsOf(const PlannedObject& o) {
        return {components.data() + o.firstComponent, o.componentCount};
    }
    std::span<const PlannedComponent> ComponentsOf(const PlannedObject& o) const {
        return {components.data() + o.firstComponent, o.componentCount};
    }

    const JsonNode& NodeOf(const PlannedComponent& c) const {
        return *componentNodes[static_cast<size_t>(&c - components.data())];
    }
    uint32_t FileIndexOf(const PlannedComponent& c) const {
        return componentFileIndex[static_cast<size_t>(&c - components.data())];
    }

    static std::string ObjectPointer(size_t index) { return "/objects/" + std::to_string(index); }
    std::string ComponentPointer(size_t object, const PlannedComponent& c) const {
        return ObjectPointer(object) + "/components/" + std::to_string(FileIndexOf(c));
    }

    /// Rebuilds `byName` from `roots` and the children lists.
    void IndexNames() {
        byName.clear();
        byName.reserve(objects.size());
        for (int r : roots)
            byName[{-1, objects[static_cast<size_t>(r)].name.view()}].push_back(r);
        for (size_t i = 0; i < objects.size(); ++i)
            for (int c : children[i])
                byName[{static_cast<int>(i), objects[static_cast<size_t>(c)].name.view()}]
                    .push_back(c);
    }

    /// Drops what only planning needs.
    void Seal() {
        doc.reset();
        std::unordered_map<std::string, int>().swap(ids);
        decltype(byName)().swap(byName);
        decltype(children)().swap(children);
        decltype(componentNodes)().swap(componentNodes);
        decltype(componentFileIndex)().swap(componentFileIndex);
        objects.shrink_to_fit();
        components.shrink_to_fit();
        fields.shrink_to_fit();
        values.shrink_to_fit();
        entries.shrink_to_fit();
        text.Seal();
    }
};

}  // namespace waymark

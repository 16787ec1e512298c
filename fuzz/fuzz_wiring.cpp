// Level data that wires components to each other. From the input: a scene of a few objects that
// carry random registered components, with fields at their defaults or random values of their
// kinds, and event lists calling random operations of random components with random arguments.
// The scene is loaded as a level file is, then random operations are called and lists raised
// between frames, as an input script's call lines would. Whatever the wiring, the run may
// report errors but must never abort.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "waymark/core/Component.h"
#include "waymark/core/SceneObject.h"
#include "waymark/events/EventList.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/level/JsonTree.h"
#include "waymark/reflect/TypeRegistry.h"
#include "waymark/scenes/GameSession.h"

using namespace waymark;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr int kMaxObjects = 6;
constexpr int kMaxDepth = 3;  // of nested lists and structs in a field value

// Asset files of the demo and the test data by kind, as paths from the project folder.
const std::map<std::string, std::vector<std::string>>& AssetFiles() {
    static const auto files = [] {
        std::map<std::string, std::vector<std::string>> byKind;
        const fs::path root = fuzz::Scratch();
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(
                 root, fs::directory_options::follow_directory_symlink, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (ec || !it->is_regular_file(ec) || it->file_size(ec) > 256 * 1024) continue;
            const std::string name = it->path().filename().string();
            for (const AssetKindInfo& kind : AssetKinds::All())
                for (const std::string& ending : kind.extensions)
                    if (name.size() > ending.size() &&
                        name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                        byKind[kind.kind].push_back(fs::relative(it->path(), root).string());
        }
        for (auto& [kind, list] : byKind)
            std::sort(list.begin(), list.end());  // the same input builds the same level
        return byKind;
    }();
    return files;
}

const std::vector<const TypeInfo*>& Placeable() {
    static const auto types = [] {
        std::vector<const TypeInfo*> list;
        for (const TypeInfo* t : TypeRegistry::Get().types())
            if (!t->abstract && t->create) list.push_back(t);
        return list;
    }();
    return types;
}

struct PlannedObject {
    std::string path;
    std::vector<const TypeInfo*> types;
};

class LevelWriter {
public:
    explicit LevelWriter(FuzzedDataProvider& in) : in_(in) {}

    json Write() {
        const int count = in_.ConsumeIntegralInRange(1, kMaxObjects);
        const auto& types = Placeable();
        // Every object and its components first, so that references can name any of them.
        for (int i = 0; i < count; ++i) {
            PlannedObject o;
            const std::string name = "O" + std::to_string(i);
            parents_.push_back(i > 0 && in_.ConsumeBool() ? in_.ConsumeIntegralInRange(0, i - 1)
                                                          : -1);
            o.path = parents_.back() < 0 ? name : objects_[parents_.back()].path + "/" + name;
            const int components = in_.ConsumeIntegralInRange(0, 4);
            for (int c = 0; c < components; ++c)
                o.types.push_back(types[in_.ConsumeIntegralInRange<size_t>(0, types.size() - 1)]);
            objects_.push_back(std::move(o));
        }
        json list = json::array();
        for (int i = 0; i < count; ++i) {
            const PlannedObject& o = objects_[i];
            json obj = {{"name", "O" + std::to_string(i)}};
            if (parents_[i] >= 0) obj["parent"] = objects_[parents_[i]].path;
            if (in_.ConsumeBool()) obj["position"] = {SmallFloat(), SmallFloat(), SmallFloat()};
            if (in_.ConsumeIntegralInRange(0, 7) == 0) obj["active"] = false;
            if (in_.ConsumeIntegralInRange(0, 3) == 0)
                obj["tag"] = in_.PickValueInArray({"Player", "Tool", "Untagged"});
            json components = json::array();
            for (const TypeInfo* t : o.types) {
                json c = {{"type", t->name}};
                if (in_.ConsumeIntegralInRange(0, 7) == 0) c["enabled"] = false;
                for (const FieldInfo& f : t->fields)
                    if (!f.hidden && in_.ConsumeIntegralInRange(0, 2) == 0)
                        c[f.name] = Value(*f.type, 0, f.name != "radius" && f.name != "height");
                components.push_back(std::move(c));
            }
            obj["components"] = std::move(components);
            list.push_back(std::move(obj));
        }
        return {{"objects", std::move(list)}};
    }

    const std::vector<PlannedObject>& objects() const { return objects_; }

    // Extremes only where they size no geometry: a navigation mesh over colliders kilometres
    // wide takes minutes to build, which would stand for every finding of this target (the
    // refusal of coordinates beyond the float range has its own test).
    float SmallFloat(bool extremes = false) {
        switch (in_.ConsumeIntegralInRange(0, extremes ? 7 : 5)) {
            case 0:
                return 0.f;
            case 1:
                return 1.f;
            case 2:
                return -1.f;
            case 6:
                return 1e6f;
            case 7:
                return -3.4e38f;
            default:
                return in_.ConsumeFloatingPointInRange(-20.f, 20.f);
        }
    }

    int32_t SmallInt() {
        switch (in_.ConsumeIntegralInRange(0, 7)) {
            case 0:
                return INT32_MIN;
            case 1:
                return INT32_MAX;
            case 2:
                return -1;
            default:
                return in_.ConsumeIntegralInRange(0, 12);
        }
    }

    std::string Text() {
        switch (in_.ConsumeIntegralInRange(0, 5)) {
            case 0:
                return "";
            case 1:
                return objects_[Pick(objects_.size())].path;
            case 2:
                return in_.PickValueInArray({"Jump", "Move", "Fire", "Player", "Speed"});
            case 3:
                return "0";
            default:
                return in_.ConsumeRandomLengthString(12);
        }
    }

    json Reference() {
        if (in_.ConsumeIntegralInRange(0, 5) == 0) return nullptr;
        return objects_[Pick(objects_.size())].path;
    }

    // An object that carries a component of (or derived from) `type`, else any object.
    json ComponentReference(const TypeDesc& type) {
        if (in_.ConsumeIntegralInRange(0, 5) == 0) return nullptr;
        std::vector<const PlannedObject*> carriers;
        for (const PlannedObject& o : objects_)
            for (const TypeInfo* t : o.types)
                if (type.componentType && t->cppType && IsA(*t, *type.componentType)) {
                    carriers.push_back(&o);
                    break;
                }
        if (!carriers.empty() && in_.ConsumeIntegralInRange(0, 3) != 0)
            return carriers[Pick(carriers.size())]->path;
        return objects_[Pick(objects_.size())].path;
    }

    json Asset(const std::string& kind) {
        const auto& files = AssetFiles();
        auto it = files.find(kind);
        if (it == files.end() || it->second.empty() || in_.ConsumeIntegralInRange(0, 4) == 0)
            return nullptr;
        return it->second[Pick(it->second.size())];
    }

    json Value(const TypeDesc& type, int depth, bool extremes = true) {
        switch (type.kind) {
            case ValueKind::Bool:
                return in_.ConsumeBool();
            case ValueKind::Int:
                return SmallInt();
            case ValueKind::Float:
                return SmallFloat(extremes);
            case ValueKind::String:
                return Text();
            case ValueKind::Vec2:
                return {SmallFloat(), SmallFloat()};
            case ValueKind::Vec3:
            case ValueKind::Rotation:
                return {SmallFloat(), SmallFloat(), SmallFloat()};
            case ValueKind::Color: {
                auto unit = [&] { return in_.ConsumeProbability<float>(); };
                return {unit(), unit(), unit(), unit()};
            }
            case ValueKind::Enum:
                if (type.enumEntries.empty()) return 0;
                return type.enumEntries[Pick(type.enumEntries.size())].name;
            case ValueKind::LayerMask:
                return in_.ConsumeIntegral<uint32_t>();
            case ValueKind::List: {
                json list = json::array();
                if (depth >= kMaxDepth || !type.element) return list;
                const int n = in_.ConsumeIntegralInRange(0, 3);
                for (int i = 0; i < n; ++i)
                    list.push_back(Value(*type.element, depth + 1));
                return list;
            }
            case ValueKind::Struct: {
                json value = json::object();
                const StructInfo* info = type.structInfo ? type.structInfo() : nullptr;
                if (!info || depth >= kMaxDepth) return value;
                for (const FieldInfo& f : info->fields)
                    if (!f.hidden && in_.ConsumeBool()) value[f.name] = Value(*f.type, depth + 1);
                return value;
            }
            case ValueKind::ObjectRef:
                return Reference();
            case ValueKind::ComponentRef:
                return ComponentReference(type);
            case ValueKind::AssetRef:
                return Asset(type.assetKind);
            case ValueKind::EventList:
                return Entries();
        }
        return nullptr;
    }

    json Entries() {
        json list = json::array();
        const int n = in_.ConsumeIntegralInRange(0, 3);
        for (int i = 0; i < n; ++i) {
            const PlannedObject& target = objects_[Pick(objects_.size())];
            if (target.types.empty()) continue;
            const TypeInfo& type = *target.types[Pick(target.types.size())];
            if (type.operations.empty()) continue;
            const OperationInfo& op = type.operations[Pick(type.operations.size())];
            json entry = {
                {"target", target.path}, {"component", type.name}, {"operation", op.name}};
            json arg = Argument(op.arg);
            if (!arg.is_null() || op.arg == ArgKind::Object) entry["argument"] = std::move(arg);
            list.push_back(std::move(entry));
        }
        return list;
    }

    json Argument(ArgKind kind) {
        switch (kind) {
            case ArgKind::None:
                return nullptr;
            case ArgKind::Bool:
                return in_.ConsumeBool();
            case ArgKind::Int:
                return SmallInt();
            // With a fraction, so that an operation taking an int of the same name is not chosen.
            case ArgKind::Float:
                return static_cast<double>(std::trunc(SmallFloat(true))) + 0.5;
            case ArgKind::String:
                return Text();
            case ArgKind::Object:
                return Reference();
            case ArgKind::Material:
            case ArgKind::SoundClip:
            case ArgKind::AnimationClip:
                return Asset(ArgKindName(kind));
        }
        return nullptr;
    }

    size_t Pick(size_t n) { return in_.ConsumeIntegralInRange<size_t>(0, n - 1); }

private:
    static bool IsA(const TypeInfo& t, const std::type_info& wanted) {
        for (const TypeInfo* s = &t; s; s = s->base)
            if (s->cppType && *s->cppType == wanted) return true;
        return false;
    }

    FuzzedDataProvider& in_;
    std::vector<PlannedObject> objects_;
    std::vector<int> parents_;
};

// An argument of `kind` for a direct call: as the entries' arguments, but resolved against the
// running world.
Arg CallArgument(FuzzedDataProvider& in, ArgKind kind, const std::vector<SceneObject*>& objects) {
    switch (kind) {
        case ArgKind::Bool:
            return Arg::Bool(in.ConsumeBool());
        case ArgKind::Int:
            return Arg::Int(in.ConsumeIntegralInRange(-2, 12));
        case ArgKind::Float:
            return Arg::Float(in.ConsumeFloatingPointInRange(-10.f, 10.f));
        case ArgKind::String:
            return Arg::String(in.ConsumeRandomLengthString(8));
        case ArgKind::Object:
            return Arg::ObjectRef(
                objects.empty() || in.ConsumeIntegralInRange(0, 4) == 0
                    ? nullptr
                    : objects[in.ConsumeIntegralInRange<size_t>(0, objects.size() - 1)]);
        default:
            return Arg::AssetRef(kind, nullptr);
    }
}

void CallAndStep(FuzzedDataProvider& in, GameSession& session) {
    World& world = session.world();
    std::vector<SceneObject*> objects;
    std::vector<Component*> components;
    for (int frame = 0; frame < 12 && !world.quitRequested(); ++frame) {
        // Taken afresh each frame: operations create and destroy objects.
        objects.clear();
        components.clear();
        for (const auto& o : world.objects()) {
            if (o->destroyPending()) continue;
            objects.push_back(o.get());
            for (const auto& c : o->components())
                if (!c->destroyPending()) components.push_back(c.get());
        }
        const int calls = components.empty() ? 0 : in.ConsumeIntegralInRange(0, 3);
        for (int i = 0; i < calls; ++i) {
            // Components may go with the objects a call destroys: look each up again.
            Component* c = components[in.ConsumeIntegralInRange<size_t>(0, components.size() - 1)];
            bool alive = false;
            for (const auto& o : world.objects())
                for (const auto& own : o->components())
                    if (own.get() == c) alive = true;
            if (!alive) continue;
            const TypeInfo& type = c->type();
            if (in.ConsumeBool() || type.operations.empty()) {
                // Raise one of its event lists, as the component itself would.
                std::vector<const FieldInfo*> lists;
                for (const FieldInfo& f : type.fields)
                    if (f.type->kind == ValueKind::EventList) lists.push_back(&f);
                if (lists.empty()) continue;
                const FieldInfo& f = *lists[in.ConsumeIntegralInRange<size_t>(0, lists.size() - 1)];
                static_cast<EventList*>(f.address(c))->Raise();
            } else {
                const OperationInfo& op = type.operations[in.ConsumeIntegralInRange<size_t>(
                    0, type.operations.size() - 1)];
                op.invoke(c, CallArgument(in, op.arg, objects));
            }
        }
        session.Step(in.PickValueInArray({1.f / 60.f, 0.02f, 0.5f, 0.f}));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto project = [] {
        const char text[] = R"({"scenes": ["fuzz/Wiring.scene.json"], "tags": ["Tool"],
                                "layers": {"8": "Interactable", "9": "Player"}})";
        return fuzz::WriteInput("wiring.game.json", reinterpret_cast<const uint8_t*>(text),
                                sizeof text - 1);
    }();
    FuzzedDataProvider in(data, size);
    LevelWriter writer(in);
    const std::string level = writer.Write().dump(-1, ' ', false, json::error_handler_t::replace);
    // To see the level a finding builds: WAYMARK_FUZZ_PRINT=1 fuzz_wiring FILE
    static const bool print = std::getenv("WAYMARK_FUZZ_PRINT") != nullptr;
    if (print) std::fprintf(stderr, "%s\n", level.c_str());
    fuzz::WriteInput("fuzz/Wiring.scene.json", reinterpret_cast<const uint8_t*>(level.data()),
                     level.size());
    GameSession session;
    LevelReport report;
    if (!session.Open(project, report) || !session.Start(0, report)) return 0;
    CallAndStep(in, session);
    return 0;
}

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
#include "waymark/app/ScriptCall.h"
#include "waymark/core/Component.h"
#include "waymark/core/SceneObject.h"
#include "waymark/events/EventList.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/level/JsonTree.h"
#include "waymark/level/SampleValue.h"
#include "waymark/reflect/TypeRegistry.h"
#include "waymark/scenes/GameSession.h"

using namespace waymark;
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

// Writes the level; the values of fields and arguments are drawn by their kinds, from it.
class LevelWriter : public ValueSource {
public:
    explicit LevelWriter(FuzzedDataProvider& in) : in_(in) {}

    Json Write() {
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
        Json list = Json::array();
        for (int i = 0; i < count; ++i) {
            const PlannedObject& o = objects_[i];
            Json obj = {{"name", "O" + std::to_string(i)}};
            if (parents_[i] >= 0) obj["parent"] = objects_[parents_[i]].path;
            if (in_.ConsumeBool()) obj["position"] = {Number(false), Number(false), Number(false)};
            if (in_.ConsumeIntegralInRange(0, 7) == 0) obj["active"] = false;
            if (in_.ConsumeIntegralInRange(0, 3) == 0)
                obj["tag"] = in_.PickValueInArray({"Player", "Tool", "Untagged"});
            Json components = Json::array();
            for (const TypeInfo* t : o.types) {
                Json c = {{"type", t->name}};
                if (in_.ConsumeIntegralInRange(0, 7) == 0) c["enabled"] = false;
                for (const FieldInfo& f : t->fields)
                    if (!f.hidden && in_.ConsumeIntegralInRange(0, 2) == 0) {
                        extremes_ = f.name != "radius" && f.name != "height";
                        if (Json v = SampleValue(*f.type, *this); !v.is_null())
                            c[f.name] = std::move(v);
                    }
                components.push_back(std::move(c));
            }
            obj["components"] = std::move(components);
            list.push_back(std::move(obj));
        }
        return {{"objects", std::move(list)}};
    }

    const std::vector<PlannedObject>& objects() const { return objects_; }

    // ValueSource. Extremes only where they size no geometry: a navigation mesh over colliders
    // kilometres wide takes minutes to build, which would stand for every finding of this
    // target (the refusal of coordinates beyond the float range has its own test).
    bool Bool() override { return in_.ConsumeBool(); }

    int32_t Int() override {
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

    float Number(bool extreme) override {
        switch (in_.ConsumeIntegralInRange(0, extreme && extremes_ ? 7 : 5)) {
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

    float Unit() override { return in_.ConsumeProbability<float>(); }
    uint32_t Bits() override { return in_.ConsumeIntegral<uint32_t>(); }

    std::string Text() override {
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

    size_t Pick(size_t n) override { return in_.ConsumeIntegralInRange<size_t>(0, n - 1); }

    bool CanNest() override { return depth_ < kMaxDepth; }

    Json Nested(const TypeDesc& t) override {
        ++depth_;
        Json v = SampleValue(t, *this);
        --depth_;
        return v;
    }

    // Most often an object that carries a component of (or derived from) `component`.
    Json ObjectPath(const std::type_info* component) override {
        if (in_.ConsumeIntegralInRange(0, 5) == 0) return nullptr;
        std::vector<const PlannedObject*> carriers;
        if (component)
            for (const PlannedObject& o : objects_)
                for (const TypeInfo* t : o.types)
                    if (t->cppType && IsA(*t, *component)) {
                        carriers.push_back(&o);
                        break;
                    }
        if (!carriers.empty() && in_.ConsumeIntegralInRange(0, 3) != 0)
            return carriers[Pick(carriers.size())]->path;
        return objects_[Pick(objects_.size())].path;
    }

    Json AssetFile(const char* assetKind) override {
        const auto& files = AssetFiles();
        auto it = files.find(assetKind);
        if (it == files.end() || it->second.empty() || in_.ConsumeIntegralInRange(0, 4) == 0)
            return nullptr;
        return it->second[Pick(it->second.size())];
    }

    Json Entries() override {
        Json list = Json::array();
        const int n = in_.ConsumeIntegralInRange(0, 3);
        for (int i = 0; i < n; ++i) {
            const PlannedObject& target = objects_[Pick(objects_.size())];
            if (target.types.empty()) continue;
            const TypeInfo& type = *target.types[Pick(target.types.size())];
            if (type.operations.empty()) continue;
            const OperationInfo& op = type.operations[Pick(type.operations.size())];
            Json entry = {
                {"target", target.path}, {"component", type.name}, {"operation", op.name}};
            Json arg = Argument(op.arg);
            if (!arg.is_null() || op.arg == ArgKind::Object) entry["argument"] = std::move(arg);
            list.push_back(std::move(entry));
        }
        return list;
    }

    // An argument of `kind`, drawn as a value of the kind that carries it.
    Json Argument(ArgKind kind) {
        ValueKind carrier;
        if (!ValueKindOfArg(kind, carrier)) return nullptr;
        TypeDesc type;
        type.kind = carrier;
        type.assetKind = AssetKindOfArgKind(kind);
        extremes_ = true;  // an argument sizes nothing the level builds
        Json v = SampleValue(type, *this);
        // With a fraction, so that an operation taking an int of the same name is not chosen.
        if (v.is_number_float()) v = std::trunc(v.get<double>()) + 0.5;
        return v;
    }

private:
    static bool IsA(const TypeInfo& t, const std::type_info& wanted) {
        for (const TypeInfo* s = &t; s; s = s->base)
            if (s->cppType && *s->cppType == wanted) return true;
        return false;
    }

    FuzzedDataProvider& in_;
    std::vector<PlannedObject> objects_;
    std::vector<int> parents_;
    int depth_ = 0;         // of the value being drawn, in nested lists and structs
    bool extremes_ = true;  // for the field being drawn
};

// A call line's argument word for an argument of `kind`, drawn as an entry's argument; no word
// for an asset it could not name (the entries pass none).
bool CallWord(LevelWriter& writer, ArgKind kind, std::string& word, bool& quoted) {
    if (kind == ArgKind::None) return false;
    const Json v = writer.Argument(kind);
    quoted = v.is_string();
    if (v.is_null()) {
        if (kind != ArgKind::Object) return false;
        word = "none";  // no object of the level is named so: the call passes none
    } else {
        word = quoted ? v.get<std::string>() : v.dump();
    }
    return true;
}

// Calls operations as an input script's call lines do, and raises lists, between frames.
void CallAndStep(LevelWriter& writer, FuzzedDataProvider& in, GameSession& session) {
    World& world = session.world();
    std::vector<Component*> components;
    for (int frame = 0; frame < 12 && !world.quitRequested(); ++frame) {
        // Taken afresh each frame: operations create and destroy objects.
        components.clear();
        for (const auto& o : world.objects()) {
            if (o->destroyPending()) continue;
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
                InputScriptLine line;
                line.verb = "call";
                line.args = {c->object().path(), type.name, op.name};
                line.quoted = {true, false, false};
                std::string word;
                bool quoted = false;
                if (CallWord(writer, op.arg, word, quoted)) {
                    line.args.push_back(word);
                    line.quoted.push_back(quoted);
                }
                InputCommand call;
                if (ParseCallLine(line, call)) call(world);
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
    const std::string level = writer.Write().dump(-1, ' ', false, Json::error_handler_t::replace);
    // To see the level a finding builds: WAYMARK_FUZZ_PRINT=1 fuzz_wiring FILE
    static const bool print = std::getenv("WAYMARK_FUZZ_PRINT") != nullptr;
    if (print) std::fprintf(stderr, "%s\n", level.c_str());
    fuzz::WriteInput("fuzz/Wiring.scene.json", reinterpret_cast<const uint8_t*>(level.data()),
                     level.size());
    GameSession session;
    LevelReport report;
    if (!session.Open(project, report) || !session.Start(0, report)) return 0;
    CallAndStep(writer, in, session);
    return 0;
}

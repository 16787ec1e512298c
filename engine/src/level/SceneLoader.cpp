#include "waymark/level/SceneLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_set>

#include "ScenePlan.h"
#include "waymark/core/Component.h"
#include "waymark/core/Log.h"
#include "waymark/core/ProjectSettings.h"
#include "waymark/core/SceneObject.h"
#include "waymark/core/World.h"
#include "waymark/events/EventList.h"
#include "waymark/level/AssetKinds.h"
#include "waymark/level/NameCheck.h"
#include "waymark/reflect/TypeRegistry.h"
#include "waymark/reflect/ValueCheck.h"

namespace waymark {

namespace {

// Sections: key lists and small helpers; the value walker (checks, and writes when building);
// planning a file; building a plan.

const std::vector<std::string> kSceneKeys{"$schema", "objects"};
const std::vector<std::string> kObjectKeys{"name",   "id",       "parent",   "tag",   "layer",
                                           "active", "position", "rotation", "scale", "components"};
const std::vector<std::string> kEntryKeys{"target", "component", "operation", "argument",
                                          "argumentKind"};
// Keys of a component entry that are not fields.
const std::vector<std::string> kComponentKeys{"type", "enabled"};
const std::vector<std::string> kNoKeys;
const std::vector<std::string> kBuiltinTags{"Untagged", "Player", "MainCamera"};

std::string Join(const std::vector<std::string>& items, std::string_view sep = ", ") {
    std::string out;
    for (const auto& s : items) {
        if (!out.empty()) out += sep;
        out += s;
    }
    return out;
}

// "unknown <what> "<name>"<after>; did you mean ...?"
std::string Unknown(std::string_view what, const std::string& name,
                    const std::vector<std::string>& valid, bool listAll = true,
                    std::string_view after = "") {
    std::string near = TypeRegistry::Nearest(name, valid);
    std::string head = Concat("unknown ", what, " \"", name, "\"", after);
    if (!near.empty()) return Concat(head, "; did you mean \"", near, "\"?");
    if (listAll && !valid.empty() && valid.size() <= 24)
        return Concat(head, "; expected one of ", Join(valid));
    return head;
}

std::string Got(const Json& v) {
    return Concat(", got ", DescribeJsonValue(v));
}

bool ReadFloat(const Json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadVec(const Json& v, float* out, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!ReadFloat(v[i], out[i])) return false;
    return true;
}

bool ReadInt32(const Json& v, int32_t& out) {
    if (v.is_number_float()) {
        // 3.0 is an integer written as a number; 3.5 is not.
        const double d = v.get<double>();
        if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int32_t>::min() ||
            d > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(d);
        return true;
    }
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    int64_t i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(i);
    return true;
}

// Numbers that are numbers but too large for their field get a message of their own: "expected a
// number, got a number" helps nobody.
bool FloatOutOfRange(const Json& v) {
    float f;
    return v.is_number() && !ReadFloat(v, f);
}

bool IntOutOfRange(const Json& v) {
    int32_t i;
    if (!v.is_number() || ReadInt32(v, i)) return false;
    const double d = v.get<double>();
    return v.is_number_integer() || !std::isfinite(d) || d == std::floor(d);
}

std::string Got(const Json& v);

std::string FloatRangeMessage(const Json& v) {
    return Concat("out of range: expected a number from -3.4e38 to 3.4e38", Got(v));
}

// For a vector (or colour) of `sizes` numbers whose fault is a number out of range: the pointer
// of that number and the message. False when that is not the fault.
bool VectorRangeProblem(const Json& v, std::initializer_list<size_t> sizes, const std::string& ptr,
                        std::string& at, std::string& message) {
    if (!v.is_array() || std::find(sizes.begin(), sizes.end(), v.size()) == sizes.end())
        return false;
    for (size_t i = 0; i < v.size(); ++i)
        if (FloatOutOfRange(v[i])) {
            at = Concat(ptr, "/", i);
            message = FloatRangeMessage(v[i]);
            return true;
        }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ReadColor(const Json& v, Color& out) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float c[4] = {1.f, 1.f, 1.f, 1.f};
        for (size_t i = 0; i < v.size(); ++i)
            if (!ReadFloat(v[i], c[i])) return false;
        out = Color{c[0], c[1], c[2], c[3]};
        return true;
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        float c[4] = {1.f, 1.f, 1.f, 1.f};
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return false;
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        out = Color{c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

std::string IdKey(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_unsigned()) return std::to_string(v.get<uint64_t>());
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    return {};
}

bool IsIdValue(const Json& v) {
    return (v.is_string() && !v.get_ref<const std::string&>().empty()) || v.is_number_integer();
}

std::vector<std::string> FieldNames(const std::vector<FieldInfo>& fields) {
    std::vector<std::string> out;
    for (const auto& f : fields)
        if (!f.hidden) out.push_back(f.name);
    return out;
}

const std::vector<std::string>& PlaceableTypeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const TypeInfo* t : TypeRegistry::Get().types())
            if (!t->abstract) n.push_back(t->name);
        return n;
    }();
    return names;
}

ArgKind ArgKindByName(std::string_view name, bool& found) {
    found = true;
    for (ArgKind k :
         {ArgKind::None, ArgKind::Bool, ArgKind::Int, ArgKind::Float, ArgKind::String,
          ArgKind::Object, ArgKind::Material, ArgKind::SoundClip, ArgKind::AnimationClip})
        if (name == ArgKindName(k)) return k;
    found = false;
    return ArgKind::None;
}

std::string ArgKindPhrase(ArgKind k) {
    if (k == ArgKind::None) return "no argument";
    const char* name = ArgKindName(k);
    const bool vowel = std::string_view("aeiou").find(name[0]) != std::string_view::npos;
    return Concat(vowel ? "an " : "a ", name, " argument");
}

// ---------------------------------------------------------------------------------------------
// The value walker. Checking (built == nullptr) records problems and loads assets; building
// (built set) writes the values of a plan already checked, so it meets no problem.

class Walker {
public:
    Walker(const ScenePlan& plan, AssetStore& assets, LevelReport* report,
           const std::vector<SceneObject*>* built)
        : plan_(plan), assets_(assets), report_(report), built_(built) {}

    bool building() const { return built_ != nullptr; }

    void Error(const std::string& pointer, std::string message) {
        if (report_) report_->Add(plan_.file, pointer, std::move(message));
    }

    // The object a reference value names: >= 0 an index, -1 none (null), -2 a problem.
    int Reference(const Json& v, const std::string& ptr, bool allowNone) {
        if (v.is_null()) {
            if (!allowNone) Error(ptr, "expected a reference to an object, got null");
            return -1;
        }
        if (v.is_string()) {
            const std::string& path = v.get_ref<const std::string&>();
            if (path.empty()) {
                if (!allowNone) Error(ptr, "expected a path of object names, got an empty string");
                return -1;
            }
            int found = FindPath(path);
            if (found < 0) {
                std::string near = TypeRegistry::Nearest(path, AllPaths());
                Error(ptr, near.empty() ? Concat("no object at path \"", path, "\" in this ",
                                                 plan_.isTemplate ? "template" : "scene")
                                        : Concat("no object at path \"", path, "\" in this ",
                                                 plan_.isTemplate ? "template" : "scene",
                                                 "; did you mean \"", near, "\"?"));
                return -2;
            }
            return found;
        }
        if (v.is_object() && v.size() == 1 && v.contains("id")) {
            const Json& id = v["id"];
            if (!IsIdValue(id)) {
                Error(ptr + "/id", Concat("expected an id (a string or an integer)", Got(id)));
                return -2;
            }
            auto it = plan_.ids.find(IdKey(id));
            if (it == plan_.ids.end()) {
                std::vector<std::string> ids;
                for (const auto& [k, _] : plan_.ids)
                    ids.push_back(k);
                std::string near = TypeRegistry::Nearest(IdKey(id), ids);
                Error(ptr + "/id", near.empty() ? Concat("no object with id \"", IdKey(id), "\"")
                                                : Concat("no object with id \"", IdKey(id),
                                                         "\"; did you mean \"", near, "\"?"));
                return -2;
            }
            return it->second;
        }
        Error(ptr, Concat("expected a reference: a path of object names (\"Player/CameraRoot\") "
                          "or {\"id\": ...}",
                          Got(v)));
        return -2;
    }

    int FindPath(std::string_view path) const {
        size_t slash = path.find('/');
        auto roots = plan_.byName.find({-1, path.substr(0, slash)});
        if (roots == plan_.byName.end()) return -1;
        const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
        // Roots may share a name: the first under which the rest of the path resolves wins.
        for (int r : roots->second) {
            int at = r;
            std::string_view left = rest;
            while (at >= 0 && !left.empty()) {
                size_t s = left.find('/');
                auto it = plan_.byName.find({at, left.substr(0, s)});
                at = it == plan_.byName.end() ? -1 : it->second.front();
                left = s == std::string_view::npos ? "" : left.substr(s + 1);
            }
            if (at >= 0) return at;
        }
        return -1;
    }

    std::vector<std::string> AllPaths() const {
        std::vector<std::string> out;
        auto walk = [&](auto& self, int i, const std::string& prefix) -> void {
            if (out.size() > 5000) return;
            std::string p = prefix.empty()
                                ? plan_.objects[static_cast<size_t>(i)].name
                                : prefix + "/" + plan_.objects[static_cast<size_t>(i)].name;
            out.push_back(p);
            for (int c : plan_.objects[static_cast<size_t>(i)].children)
                self(self, c, p);
        };
        for (int r : plan_.roots)
            walk(walk, r, "");
        return out;
    }

    std::string ObjectLabel(int index) const {
        const PlannedObject& o = plan_.objects[static_cast<size_t>(index)];
        return o.name;
    }

    void VectorError(const Json& v, std::initializer_list<size_t> sizes, const std::string& ptr,
                     std::string otherwise) {
        std::string at, message;
        if (VectorRangeProblem(v, sizes, ptr, at, message)) return Error(at, std::move(message));
        Error(ptr, std::move(otherwise));
    }

    // One field's value, with the field's name check when it has one.
    void Field(const FieldInfo& field, const Json& v, void* dst, const std::string& fp,
               const std::string& label) {
        const size_t before = report_ ? report_->errors().size() : 0;
        Value(*field.type, v, dst ? field.address(dst) : nullptr, fp, label);
        if (field.check && checks_ && !building() && v.is_string() && report_ &&
            report_->errors().size() == before)
            if (std::string problem = field.check(v.get_ref<const std::string&>(), *checks_);
                !problem.empty())
                Error(fp, std::move(problem));
    }

    void Fields(const std::vector<FieldInfo>& fields, const std::string& owner, const Json& node,
                void* dst, const std::string& ptr, const std::string& label,
                const std::vector<std::string>& reserved, LevelFieldListener* listener) {
        for (const auto& [key, v] : node.items()) {
            if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
            const std::string fp = ptr + "/" + PointerToken(key);
            const FieldInfo* field = nullptr;
            for (auto it = fields.rbegin(); it != fields.rend(); ++it)
                if (it->name == key) {
                    field = &*it;
                    break;
                }
            if (!field) {
                Error(fp, Unknown("field", key, FieldNames(fields), true, Concat(" of ", owner)));
                continue;
            }
            if (field->hidden) {
                Error(fp, Concat("field \"", key, "\" of ", owner,
                                 " is run-time state and cannot be set from level data"));
                continue;
            }
            Field(*field, v, dst, fp, label.empty() ? key : label + "." + key);
            if (listener) listener->OnFieldLoaded(*field);
        }
    }

    void Value(const TypeDesc& t, const Json& v, void* dst, const std::string& ptr,
               const std::string& label) {
        switch (t.kind) {
            case ValueKind::Bool:
                if (!v.is_boolean()) return Error(ptr, Concat("expected a bool", Got(v)));
                if (dst) *static_cast<bool*>(dst) = v.get<bool>();
                return;
            case ValueKind::Int: {
                int32_t i = 0;
                if (IntOutOfRange(v))
                    return Error(ptr, Concat("out of range: expected an integer from -2147483648 "
                                             "to 2147483647",
                                             Got(v)));
                if (!ReadInt32(v, i))
                    return Error(ptr, Concat("expected a 32-bit integer", Got(v)));
                if (dst) *static_cast<int32_t*>(dst) = i;
                return;
            }
            case ValueKind::Float: {
                float f = 0.f;
                if (FloatOutOfRange(v)) return Error(ptr, FloatRangeMessage(v));
                if (!ReadFloat(v, f)) return Error(ptr, Concat("expected a number", Got(v)));
                if (dst) *static_cast<float*>(dst) = f;
                return;
            }
            case ValueKind::String:
                if (!v.is_string()) return Error(ptr, Concat("expected a string", Got(v)));
                if (dst) *static_cast<std::string*>(dst) = v.get<std::string>();
                return;
            case ValueKind::Vec2: {
                float f[2];
                if (!ReadVec(v, f, 2))
                    return VectorError(v, {2}, ptr, Concat("expected a vector2 ([x, y])", Got(v)));
                if (dst) *static_cast<Vec2*>(dst) = Vec2(f[0], f[1]);
                return;
            }
            case ValueKind::Vec3: {
                float f[3];
                if (!ReadVec(v, f, 3))
                    return VectorError(v, {3}, ptr,
                                       Concat("expected a vector3 ([x, y, z])", Got(v)));
                if (dst) *static_cast<Vec3*>(dst) = Vec3(f[0], f[1], f[2]);
                return;
            }
            case ValueKind::Rotation: {
                float f[3];
                if (!ReadVec(v, f, 3))
                    return VectorError(v, {3}, ptr,
                                       Concat("expected a rotation as Euler angles in degrees "
                                              "([x, y, z])",
                                              Got(v)));
                if (dst) *static_cast<Quat*>(dst) = math::Euler(Vec3(f[0], f[1], f[2]));
                return;
            }
            case ValueKind::Color: {
                Color c;
                if (!ReadColor(v, c))
                    return VectorError(
                        v, {3, 4}, ptr,
                        Concat("expected a colour ([r, g, b], [r, g, b, a] from 0 to "
                               "1, or \"#RRGGBB\" / \"#RRGGBBAA\")",
                               Got(v)));
                if (dst) *static_cast<Color*>(dst) = c;
                return;
            }
            case ValueKind::Enum: {
                std::vector<std::string> names;
                for (const auto& e : t.enumEntries)
                    names.push_back(e.name);
                if (!v.is_string())
                    return Error(ptr, Concat("expected one of ", Join(names), Got(v)));
                const std::string& s = v.get_ref<const std::string&>();
                for (const auto& e : t.enumEntries)
                    if (s == e.name) {
                        if (dst) t.enumSet(dst, e.value);
                        return;
                    }
                return Error(ptr, Unknown("value", s, names));
            }
            case ValueKind::LayerMask:
                return LayerMaskValue(v, dst, ptr);
            case ValueKind::List: {
                if (!v.is_array()) return Error(ptr, Concat("expected a list (an array)", Got(v)));
                if (dst) t.listResize(dst, v.size());
                for (size_t i = 0; i < v.size(); ++i)
                    Value(*t.element, v[i], dst ? t.listAt(dst, i) : nullptr,
                          ptr + "/" + std::to_string(i), label + "[" + std::to_string(i) + "]");
                return;
            }
            case ValueKind::Struct: {
                const StructInfo* s = t.structInfo ? t.structInfo() : nullptr;
                if (!s) return Error(ptr, "this field's value type is not registered");
                if (!v.is_object() && !s->shorthand.empty())
                    if (const FieldInfo* f = s->FindField(s->shorthand))
                        return Field(*f, v, dst, ptr, label + "." + f->name);
                if (!v.is_object())
                    return Error(ptr,
                                 Concat("expected an object with the fields of ", s->name, Got(v)));
                Fields(s->fields, s->name, v, dst, ptr, label, kNoKeys, nullptr);
                return;
            }
            case ValueKind::ObjectRef: {
                int i = Reference(v, ptr, true);
                if (dst && i >= 0)
                    *static_cast<Ref<SceneObject>*>(dst) =
                        Ref<SceneObject>((*built_)[static_cast<size_t>(i)]);
                return;
            }
            case ValueKind::ComponentRef: {
                int i = Reference(v, ptr, true);
                if (i < 0) return;
                if (dst) {
                    for (const auto& c : (*built_)[static_cast<size_t>(i)]->components())
                        if (t.acceptsComponent(c.get())) {
                            t.setComponent(dst, c.get());
                            break;
                        }
                    return;
                }
                const PlannedObject& o = plan_.objects[static_cast<size_t>(i)];
                for (const auto& c : o.components)
                    if (c.type && t.acceptsComponent(const_cast<Component*>(&c.type->prototype())))
                        return;
                if (o.unknownComponent) return;  // its misspelt type is reported already
                const TypeInfo* want = TypeRegistry::Get().Find(*t.componentType);
                Error(ptr, Concat("object \"", o.name, "\" has no component of type ",
                                  want ? want->name : std::string(t.cppName)));
                return;
            }
            case ValueKind::AssetRef: {
                if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty()))
                    return;
                if (!v.is_string())
                    return Error(ptr,
                                 Concat("expected the path of a ", t.assetKind, " file", Got(v)));
                const std::string& path = v.get_ref<const std::string&>();
                if (dst) {
                    t.setAsset(dst, assets_.Find(t.assetKind, path));
                    return;
                }
                if (Asset* a = report_ ? assets_.Load(t.assetKind, path, *report_, plan_.file, ptr)
                                       : nullptr)
                    if (!t.acceptsAsset(a))
                        Error(ptr, Concat("\"", path, "\" is not a ", t.assetKind));
                return;
            }
            case ValueKind::EventList:
                return EventListValue(v, dst, ptr, label);
        }
    }

    void LayerMaskValue(const Json& v, void* dst, const std::string& ptr) {
        // Settings are those of the world (when building) or the loader (when checking).
        uint32_t bits = 0;
        if (v.is_number_unsigned() && v.get<uint64_t>() <= 0xFFFFFFFFull) {
            bits = static_cast<uint32_t>(v.get<uint64_t>());
        } else if (v.is_array()) {
            for (size_t i = 0; i < v.size(); ++i) {
                int layer = LayerOf(v[i], ptr + "/" + std::to_string(i));
                if (layer >= 0) bits |= 1u << layer;
            }
        } else {
            return Error(ptr, Concat("expected a layer mask: a list of layer names or numbers, or "
                                     "an unsigned 32-bit integer",
                                     Got(v)));
        }
        if (dst) static_cast<LayerMask*>(dst)->bits = bits;
    }

    int LayerOf(const Json& v, const std::string& ptr) {
        if (v.is_number_integer()) {
            int64_t i = v.get<int64_t>();
            if (i >= 0 && i <= 31) return static_cast<int>(i);
            Error(ptr, Concat("expected a layer number from 0 to 31", Got(v)));
            return -1;
        }
        if (v.is_string()) {
            const std::string& name = v.get_ref<const std::string&>();
            int i = settings_ ? settings_->LayerIndex(name) : -1;
            if (i >= 0) return i;
            std::vector<std::string> names;
            if (settings_)
                for (const auto& n : settings_->layerNames)
                    if (!n.empty()) names.push_back(n);
            Error(ptr, Unknown("layer", name, names));
            return -1;
        }
        Error(ptr, Concat("expected a layer name or number", Got(v)));
        return -1;
    }

    void EventListValue(const Json& v, void* dst, const std::string& ptr,
                        const std::string& label) {
        if (!v.is_array())
            return Error(ptr, Concat("expected an event list (an array of entries)", Got(v)));
        auto* list = static_cast<EventList*>(dst);
        if (list) {
            list->entries().clear();
            list->SetName(objectName_ + "." + componentName_ + "." + label);
        }
        for (size_t i = 0; i < v.size(); ++i)
            Entry(v[i], list, ptr + "/" + std::to_string(i));
    }

    void Entry(const Json& e, EventList* list, const std::string& ptr) {
        if (!e.is_object())
            return Error(ptr, Concat("expected an entry {\"target\", \"component\", \"operation\"}",
                                     Got(e)));
        bool ok = true;
        for (const auto& [key, _] : e.items())
            if (std::find(kEntryKeys.begin(), kEntryKeys.end(), key) == kEntryKeys.end()) {
                Error(ptr + "/" + PointerToken(key), Unknown("key", key, kEntryKeys));
                ok = false;
            }
        for (const char* need : {"target", "component", "operation"})
            if (!e.contains(need)) {
                Error(ptr, Concat("missing key \"", need, "\""));
                ok = false;
            }
        if (!ok) return;
        const Json& tj = e["target"];
        const bool kept = tj.is_object() && tj.contains("persistent");
        int target = kept ? -1 : Reference(tj, ptr + "/target", false);
        std::string keptPath;
        if (kept && !KeptPath(tj, ptr + "/target", keptPath)) return;
        const Json& cj = e["component"];
        if (!cj.is_string())
            return Error(ptr + "/component", Concat("expected a component type name", Got(cj)));
        const std::string& cname = cj.get_ref<const std::string&>();
        const TypeInfo* ct = TypeRegistry::Get().Find(cname);
        if (!ct)
            return Error(ptr + "/component",
                         Unknown("component type", cname, PlaceableTypeNames()));
        if (target >= 0 && !building()) {
            const PlannedObject& o = plan_.objects[static_cast<size_t>(target)];
            bool has = false;
            std::vector<std::string> present;
            for (const auto& c : o.components)
                if (c.type) {
                    present.push_back(c.type->name);
                    if (c.type->IsA(*ct)) has = true;
                }
            if (!has && !o.unknownComponent)
                Error(ptr + "/component",
                      Concat("object \"", o.name, "\" has no component ", cname,
                             present.empty() ? std::string(" (it has none)")
                                             : Concat(" (it has ", Join(present), ")")));
        }
        const Json& oj = e["operation"];
        if (!oj.is_string())
            return Error(ptr + "/operation", Concat("expected an operation name", Got(oj)));
        const std::string& oname = oj.get_ref<const std::string&>();
        std::vector<ArgKind> offered;
        for (const auto& op : ct->operations)
            if (op.name == oname &&
                std::find(offered.begin(), offered.end(), op.arg) == offered.end())
                offered.push_back(op.arg);
        if (offered.empty()) {
            std::vector<std::string> opNames;
            for (const auto& op : ct->operations)
                if (std::find(opNames.begin(), opNames.end(), op.name) == opNames.end())
                    opNames.push_back(op.name);
            return Error(ptr + "/operation",
                         Unknown("operation", oname, opNames, true, Concat(" of ", cname)));
        }

        auto offers = [&](ArgKind k) {
            return std::find(offered.begin(), offered.end(), k) != offered.end();
        };
        const bool hasArg = e.contains("argument") && !e["argument"].is_null();
        const Json none;
        const Json& a = hasArg ? e["argument"] : none;
        ArgKind want = ArgKind::None;
        if (e.contains("argumentKind")) {
            const Json& kj = e["argumentKind"];
            bool found = false;
            if (kj.is_string()) want = ArgKindByName(kj.get_ref<const std::string&>(), found);
            if (!found) {
                std::vector<std::string> names;
                for (ArgKind k : offered)
                    names.push_back(ArgKindName(k));
                return Error(ptr + "/argumentKind",
                             Concat("expected one of the argument kinds of ", cname, ".", oname,
                                    ": ", Join(names), Got(kj)));
            }
        } else if (!hasArg) {
            want = ArgKind::None;
        } else if (a.is_boolean()) {
            want = ArgKind::Bool;
        } else if (a.is_number_integer()) {
            want = offers(ArgKind::Int) || !offers(ArgKind::Float) ? ArgKind::Int : ArgKind::Float;
        } else if (a.is_number()) {
            // 3.0 is an integer written as a number: it fits an operation that takes an int only.
            int32_t i = 0;
            want = offers(ArgKind::Int) && !offers(ArgKind::Float) && ReadInt32(a, i)
                       ? ArgKind::Int
                       : ArgKind::Float;
        } else if (a.is_string()) {
            want = ArgKind::String;
            if (!offers(ArgKind::String)) {
                for (ArgKind k : {ArgKind::Object, ArgKind::Material, ArgKind::SoundClip,
                                  ArgKind::AnimationClip})
                    if (offers(k)) {
                        want = k;
                        break;
                    }
            }
        } else if (a.is_object()) {
            want = ArgKind::Object;
        }
        if (!offers(want)) {
            std::vector<std::string> phrases;
            for (ArgKind k : offered)
                phrases.push_back(ArgKindPhrase(k));
            return Error(
                hasArg ? ptr + "/argument" : ptr,
                Concat("operation ", cname, ".", oname, " takes ", Join(phrases, " or "), "; got ",
                       hasArg ? DescribeJsonValue(a) : std::string("no argument")));
        }
        Arg arg;
        if (!ArgumentValue(want, a, ptr + "/argument", arg)) return;
        if (kept) {
            if (facts_ && !building()) facts_->calls.push_back({plan_.file, ptr, keptPath, ct});
            if (list && world_)
                list->AddKeptEntry(*world_, keptPath, *ct, *ct->FindOperation(oname, want),
                                   std::move(arg));
            return;
        }
        if (list && target >= 0) {
            SceneObject* o = (*built_)[static_cast<size_t>(target)];
            for (const auto& c : o->components())
                if (c->type().IsA(*ct)) {
                    const OperationInfo* op = c->type().FindOperation(oname, want);
                    if (!op) op = ct->FindOperation(oname, want);
                    list->AddEntry(*c, *op, std::move(arg));
                    break;
                }
        }
    }

    // {"persistent": "GameManager"}: an object kept across scene loads, found when the list is
    // raised.
    bool KeptPath(const Json& v, const std::string& ptr, std::string& path) {
        if (v.size() != 1) {
            Error(ptr, "expected {\"persistent\": \"Path/Of/Object\"} with no other key");
            return false;
        }
        const Json& p = v["persistent"];
        if (!p.is_string() || p.get_ref<const std::string&>().empty()) {
            Error(ptr + "/persistent",
                  Concat("expected a path of object names in the persistent area", Got(p)));
            return false;
        }
        path = p.get<std::string>();
        return true;
    }

    bool ArgumentValue(ArgKind kind, const Json& a, const std::string& ptr, Arg& out) {
        const size_t before = report_ ? report_->errors().size() : 0;
        switch (kind) {
            case ArgKind::None:
                out = Arg::None();
                return true;
            case ArgKind::Bool:
                if (!a.is_boolean()) break;
                out = Arg::Bool(a.get<bool>());
                return true;
            case ArgKind::Int: {
                int32_t i = 0;
                if (!ReadInt32(a, i)) break;
                out = Arg::Int(i);
                return true;
            }
            case ArgKind::Float: {
                float f = 0.f;
                if (!ReadFloat(a, f)) break;
                out = Arg::Float(f);
                return true;
            }
            case ArgKind::String:
                if (!a.is_string()) break;
                out = Arg::String(a.get<std::string>());
                return true;
            case ArgKind::Object: {
                int i = Reference(a, ptr, true);
                if (i == -2) return false;
                out = Arg::ObjectRef(building() && i >= 0 ? (*built_)[static_cast<size_t>(i)]
                                                          : nullptr);
                return true;
            }
            case ArgKind::Material:
            case ArgKind::SoundClip:
            case ArgKind::AnimationClip: {
                const char* assetKind = AssetKindOfArg(kind);
                if (a.is_null()) {
                    out = Arg::AssetRef(kind, nullptr);
                    return true;
                }
                if (!a.is_string()) break;
                const std::string& path = a.get_ref<const std::string&>();
                Asset* asset = building() ? assets_.Find(assetKind, path)
                               : report_  ? assets_.Load(assetKind, path, *report_, plan_.file, ptr)
                                          : nullptr;
                if (!building() && report_ && report_->errors().size() != before) return false;
                out = Arg::AssetRef(kind, asset);
                return true;
            }
        }
        Error(ptr, Concat("expected ", ArgKindPhrase(kind), Got(a)));
        return false;
    }

    void SetOwner(std::string objectName, std::string componentName) {
        objectName_ = std::move(objectName);
        componentName_ = std::move(componentName);
    }
    void SetSettings(const ProjectSettings* s) { settings_ = s; }
    void SetChecks(ValueCheckContext* checks, BuildOrderFacts* facts) {
        checks_ = checks;
        facts_ = facts;
    }
    void SetWorld(World* world) { world_ = world; }

private:
    const ScenePlan& plan_;
    AssetStore& assets_;
    LevelReport* report_;
    const std::vector<SceneObject*>* built_;
    const ProjectSettings* settings_ = nullptr;
    ValueCheckContext* checks_ = nullptr;
    BuildOrderFacts* facts_ = nullptr;
    World* world_ = nullptr;
    std::string objectName_, componentName_;
};

// ---------------------------------------------------------------------------------------------
// Planning

class Planner {
public:
    Planner(ScenePlan& plan, AssetStore& assets, const ProjectSettings& settings,
            LevelReport& report, ValueCheckContext* checks, BuildOrderFacts* facts)
        : plan_(plan),
          assets_(assets),
          settings_(settings),
          report_(report),
          checks_(checks),
          facts_(facts) {}

    void Error(const std::string& ptr, std::string message) {
        report_.Add(plan_.file, ptr, std::move(message));
    }

    void Run() {
        const Json& doc = plan_.doc;
        if (!doc.is_object())
            return Error("", Concat("expected an object with \"objects\"", Got(doc)));
        for (const auto& [key, _] : doc.items())
            if (std::find(kSceneKeys.begin(), kSceneKeys.end(), key) == kSceneKeys.end())
                Error("/" + PointerToken(key), Unknown("key", key, kSceneKeys));
        if (!doc.contains("objects")) return Error("", "missing key \"objects\"");
        const Json& objects = doc["objects"];
        if (!objects.is_array())
            return Error("/objects", Concat("expected an array of objects", Got(objects)));
        plan_.objects.resize(objects.size());
        for (size_t i = 0; i < objects.size(); ++i)
            Object(i, objects[i]);
        Parents(objects);
        if (plan_.isTemplate && plan_.roots.size() != 1 && report_.ok())
            Error("/objects", Concat("a template has exactly one root object; this one has ",
                                     plan_.roots.size()));
        FieldsPass();
        if (facts_ && !plan_.isTemplate) CollectKept();
    }

private:
    // The objects this scene keeps across loads: each root (with its subtree) that holds a
    // component of a KeptAcrossLoads type, anywhere below it.
    void CollectKept() {
        const size_t n = plan_.objects.size();
        std::vector<char> keptRoot(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const PlannedObject& o = plan_.objects[i];
            if (o.broken) continue;
            bool keeps = false;
            for (const PlannedComponent& c : o.components)
                if (c.type && c.type->keptAcrossLoads) keeps = true;
            if (!keeps) continue;
            int root = static_cast<int>(i);
            while (plan_.objects[static_cast<size_t>(root)].parent >= 0)
                root = plan_.objects[static_cast<size_t>(root)].parent;
            keptRoot[static_cast<size_t>(root)] = 1;
        }
        auto add = [&](auto& self, int i, const std::string& prefix) -> void {
            const PlannedObject& o = plan_.objects[static_cast<size_t>(i)];
            BuildOrderFacts::KeptObject k;
            k.path = prefix.empty() ? o.name : prefix + "/" + o.name;
            k.file = plan_.file;
            k.unknownComponent = o.unknownComponent;
            for (const PlannedComponent& c : o.components)
                if (c.type) k.components.push_back(c.type);
            const std::string path = k.path;
            facts_->kept.push_back(std::move(k));
            for (int c : o.children)
                self(self, c, path);
        };
        for (int r : plan_.roots)
            if (keptRoot[static_cast<size_t>(r)]) add(add, r, "");
    }

    void Object(size_t index, const Json& o) {
        PlannedObject& p = plan_.objects[index];
        p.pointer = "/objects/" + std::to_string(index);
        const std::string& ptr = p.pointer;
        if (!o.is_object()) {
            p.broken = true;
            return Error(ptr, Concat("expected an object", Got(o)));
        }
        for (const auto& [key, v] : o.items()) {
            const std::string kp = ptr + "/" + PointerToken(key);
            if (key == "name") {
                if (!v.is_string()) {
                    Error(kp, Concat("expected a string", Got(v)));
                } else {
                    p.name = v.get<std::string>();
                    if (p.name.find('/') != std::string::npos)
                        Error(kp, "an object name may not contain \"/\" (paths are made of names)");
                }
            } else if (key == "id") {
                if (!IsIdValue(v)) {
                    Error(kp, Concat("expected an id (a string or an integer)", Got(v)));
                    continue;
                }
                p.id = IdKey(v);
                auto [it, fresh] = plan_.ids.emplace(p.id, static_cast<int>(index));
                if (!fresh)
                    Error(kp, Concat("duplicate id \"", p.id, "\" (first used at ",
                                     plan_.objects[static_cast<size_t>(it->second)].pointer, ")"));
            } else if (key == "parent") {
                // Resolved once every object is known.
            } else if (key == "tag") {
                if (!v.is_string()) {
                    Error(kp, Concat("expected a tag name", Got(v)));
                    continue;
                }
                p.tag = v.get<std::string>();
                if (!KnownTag(p.tag))
                    Error(kp, Unknown("tag", p.tag, TagSuggestions(), true,
                                      " (not among the project's tags)"));
            } else if (key == "layer") {
                Walker w(plan_, assets_, &report_, nullptr);
                w.SetSettings(&settings_);
                int layer = w.LayerOf(v, kp);
                if (layer >= 0) p.layer = layer;
            } else if (key == "active") {
                if (!v.is_boolean())
                    Error(kp, Concat("expected a bool", Got(v)));
                else
                    p.active = v.get<bool>();
            } else if (key == "position" || key == "scale") {
                float f[3];
                std::string at, message;
                if (!ReadVec(v, f, 3) && VectorRangeProblem(v, {3}, kp, at, message))
                    Error(at, message);
                else if (!ReadVec(v, f, 3))
                    Error(kp, Concat("expected a vector3 ([x, y, z])", Got(v)));
                else
                    (key == "position" ? p.position : p.scale) = Vec3(f[0], f[1], f[2]);
            } else if (key == "rotation") {
                float f[3];
                std::string at, message;
                if (!ReadVec(v, f, 3) && VectorRangeProblem(v, {3}, kp, at, message))
                    Error(at, message);
                else if (!ReadVec(v, f, 3))
                    Error(kp, Concat("expected a rotation as Euler angles in degrees ([x, y, z])",
                                     Got(v)));
                else
                    p.rotation = math::Euler(Vec3(f[0], f[1], f[2]));
            } else if (key == "components") {
                Components(p, v, kp);
            } else {
                Error(kp, Unknown("key", key, kObjectKeys));
            }
        }
        if (!o.contains("name")) Error(ptr, "missing key \"name\"");
    }

    // The names a misspelt tag is compared with; none for a project with so many tags that
    // comparing each misspelling with all of them would take longer than the lint itself.
    const std::vector<std::string>& TagSuggestions() {
        constexpr size_t kMaxCandidates = 10000;
        if (tagNames_.empty() && settings_.tags.size() <= kMaxCandidates) {
            tagNames_ = kBuiltinTags;
            tagNames_.insert(tagNames_.end(), settings_.tags.begin(), settings_.tags.end());
        }
        return tagNames_;
    }

    bool KnownTag(const std::string& tag) {
        if (tags_.empty()) {
            tags_.insert(kBuiltinTags.begin(), kBuiltinTags.end());
            tags_.insert(settings_.tags.begin(), settings_.tags.end());
        }
        return tags_.count(tag) != 0;
    }

    void Components(PlannedObject& p, const Json& v, const std::string& ptr) {
        if (!v.is_array()) return Error(ptr, Concat("expected an array of components", Got(v)));
        for (size_t i = 0; i < v.size(); ++i) {
            const Json& c = v[i];
            const std::string cp = ptr + "/" + std::to_string(i);
            PlannedComponent pc;
            pc.pointer = cp;
            pc.node = &c;
            if (!c.is_object()) {
                Error(cp, Concat("expected a component {\"type\": ...}", Got(c)));
                continue;
            }
            if (!c.contains("type")) {
                Error(cp, "missing key \"type\" (the component's type name)");
                continue;
            }
            const Json& t = c["type"];
            if (!t.is_string()) {
                Error(cp + "/type", Concat("expected a component type name", Got(t)));
                continue;
            }
            const std::string& name = t.get_ref<const std::string&>();
            pc.type = TypeRegistry::Get().Find(name);
            if (!pc.type) {
                Error(cp + "/type", Unknown("component type", name, PlaceableTypeNames(), false));
                p.unknownComponent = true;
                continue;
            }
            if (pc.type->abstract || !pc.type->create) {
                Error(cp + "/type", Concat("component type \"", name,
                                           "\" is a base type and cannot be placed on an object"));
                pc.type = nullptr;
                p.unknownComponent = true;
                continue;
            }
            if (c.contains("enabled")) {
                if (!c["enabled"].is_boolean())
                    Error(cp + "/enabled", Concat("expected a bool", Got(c["enabled"])));
                else
                    pc.enabled = c["enabled"].get<bool>();
            }
            p.components.push_back(pc);
        }
    }

    void Parents(const Json& objects) {
        const size_t n = plan_.objects.size();
        // -1 root; -2 not yet resolved (a path whose first part is not known yet); -3 a problem.
        std::vector<int> parent(n, -1);
        std::vector<const Json*> pathParents(n, nullptr);
        for (size_t i = 0; i < n; ++i) {
            if (!objects[i].is_object() || !objects[i].contains("parent")) continue;
            const Json& v = objects[i]["parent"];
            const std::string ptr = plan_.objects[i].pointer + "/parent";
            if (v.is_null()) continue;
            if (v.is_string() && !v.get_ref<const std::string&>().empty()) {
                parent[i] = -2;
                pathParents[i] = &v;
            } else if (v.is_object() && v.size() == 1 && v.contains("id") && IsIdValue(v["id"])) {
                auto it = plan_.ids.find(IdKey(v["id"]));
                if (it == plan_.ids.end()) {
                    Error(ptr + "/id", Concat("no object with id \"", IdKey(v["id"]), "\""));
                    parent[i] = -3;
                } else if (it->second == static_cast<int>(i)) {
                    Error(ptr, "an object cannot be its own parent");
                    parent[i] = -3;
                } else {
                    parent[i] = it->second;
                }
            } else {
                Error(ptr,
                      Concat("expected a parent: a path of object names or {\"id\": ...}", Got(v)));
                parent[i] = -3;
            }
        }
        // Paths name objects from the scene root, so resolve them as the tree becomes known. An
        // object is known when its chain of parents reaches a root; depths are worked out for
        // all objects in one pass, so that planning stays linear however deep the tree.
        std::vector<int> depth;
        auto known = [&](size_t i) { return depth[i] >= 0; };
        for (bool progress = true; progress;) {
            progress = false;
            Depths(parent, depth);
            RebuildTree(parent, known);
            for (size_t i = 0; i < n; ++i) {
                if (parent[i] != -2) continue;
                Walker w(plan_, assets_, nullptr, nullptr);
                int found = w.FindPath(pathParents[i]->get_ref<const std::string&>());
                if (found >= 0) {
                    parent[i] = found == static_cast<int>(i) ? -3 : found;
                    progress = true;
                }
            }
        }
        for (size_t i = 0; i < n; ++i)
            if (parent[i] == -2) {
                Walker w(plan_, assets_, &report_, nullptr);
                w.Reference(*pathParents[i], plan_.objects[i].pointer + "/parent", false);
                parent[i] = -3;
            }
        // Cycles: follow each chain; an object met twice closes one.
        std::vector<int> state(n, 0);  // 0 unvisited, 1 on the current chain, 2 done
        for (size_t start = 0; start < n; ++start) {
            std::vector<int> chain;
            int at = static_cast<int>(start);
            while (at >= 0 && state[static_cast<size_t>(at)] == 0) {
                state[static_cast<size_t>(at)] = 1;
                chain.push_back(at);
                at = parent[static_cast<size_t>(at)];
            }
            if (at >= 0 && state[static_cast<size_t>(at)] == 1) {
                auto from = std::find(chain.begin(), chain.end(), at);
                std::string names;
                for (auto it = from; it != chain.end(); ++it)
                    names += plan_.objects[static_cast<size_t>(*it)].name + " -> ";
                names += plan_.objects[static_cast<size_t>(at)].name;
                Error(plan_.objects[static_cast<size_t>(at)].pointer + "/parent",
                      Concat("parent cycle: ", names));
                for (auto it = from; it != chain.end(); ++it)
                    parent[static_cast<size_t>(*it)] = -3;
            }
            for (int c : chain)
                state[static_cast<size_t>(c)] = 2;
        }
        // Nesting is bounded, so that nothing that walks the tree can run out of stack.
        Depths(parent, depth);
        for (size_t i = 0; i < n; ++i)
            if (depth[i] == kMaxNesting + 1)
                Error(plan_.objects[i].pointer + "/parent",
                      Concat("objects may nest at most ", kMaxNesting, " levels deep"));
        for (size_t i = 0; i < n; ++i)
            if (depth[i] > kMaxNesting) depth[i] = -1;
        for (size_t i = 0; i < n; ++i) {
            plan_.objects[i].parent = parent[i] >= 0 ? parent[i] : -1;
            if (parent[i] == -3) plan_.objects[i].broken = true;
        }
        for (size_t i = 0; i < n; ++i)
            if (!known(i)) plan_.objects[i].broken = true;
        RebuildTree(parent, known);
        // Build order: depth first from the roots, children in file order.
        auto visit = [&](auto& self, int i) -> void {
            plan_.buildOrder.push_back(i);
            for (int c : plan_.objects[static_cast<size_t>(i)].children)
                self(self, c);
        };
        for (int r : plan_.roots)
            visit(visit, r);
    }

    static constexpr int kMaxNesting = 256;

    /// Depth of each object below its root (0 for a root), or -1 when its chain of parents does
    /// not reach a root (an unresolved parent or a cycle).
    static void Depths(const std::vector<int>& parent, std::vector<int>& depth) {
        constexpr int kUnvisited = -2, kOnChain = -3;
        const size_t n = parent.size();
        depth.assign(n, kUnvisited);
        std::vector<int> chain;
        for (size_t start = 0; start < n; ++start) {
            chain.clear();
            for (int at = static_cast<int>(start);;) {
                if (depth[static_cast<size_t>(at)] != kUnvisited) break;
                depth[static_cast<size_t>(at)] = kOnChain;
                chain.push_back(at);
                at = parent[static_cast<size_t>(at)];
                if (at < 0) break;
            }
            if (chain.empty()) continue;
            const int top = parent[static_cast<size_t>(chain.back())];
            int base = -1;  // the depth of chain.back(), -1 when unknown
            if (top == -1)
                base = 0;
            else if (top >= 0 && depth[static_cast<size_t>(top)] >= 0)
                base = depth[static_cast<size_t>(top)] + 1;
            for (size_t k = 0; k < chain.size(); ++k)
                depth[static_cast<size_t>(chain[k])] =
                    base < 0 ? -1 : base + static_cast<int>(chain.size() - 1 - k);
        }
    }

    template <class Known>
    void RebuildTree(const std::vector<int>& parent, Known& known) {
        plan_.roots.clear();
        for (auto& o : plan_.objects)
            o.children.clear();
        for (size_t i = 0; i < plan_.objects.size(); ++i) {
            if (!known(i)) continue;
            if (parent[i] == -1)
                plan_.roots.push_back(static_cast<int>(i));
            else
                plan_.objects[static_cast<size_t>(parent[i])].children.push_back(
                    static_cast<int>(i));
        }
        plan_.IndexNames();
    }

    void FieldsPass() {
        Walker w(plan_, assets_, &report_, nullptr);
        w.SetSettings(&settings_);
        w.SetChecks(checks_, facts_);
        for (const PlannedObject& o : plan_.objects)
            for (const PlannedComponent& c : o.components) {
                if (!c.type) continue;
                w.SetOwner(o.name, c.type->name);
                w.Fields(c.type->fields, c.type->name, *c.node, nullptr, c.pointer, "",
                         kComponentKeys, nullptr);
            }
        // After every field, so that the assets of the components referred to are loaded.
        for (const PlannedObject& o : plan_.objects)
            for (const PlannedComponent& c : o.components)
                if (c.type)
                    for (const FieldInfo& f : c.type->fields)
                        if (!f.namesIn.empty()) NameField(w, c, f);
    }

    void NameField(Walker& w, const PlannedComponent& c, const FieldInfo& f) {
        auto name = c.node->find(f.name);
        auto holder = c.node->find(f.namesIn);
        if (name == c.node->end() || !name->is_string() ||
            name->get_ref<const std::string&>().empty() || holder == c.node->end())
            return;
        const FieldInfo* ref = c.type->FindField(f.namesIn);
        if (!ref || ref->type->kind != ValueKind::ComponentRef) return;
        const int target = w.Reference(*holder, c.pointer + "/" + PointerToken(f.namesIn), true);
        if (target < 0) return;
        for (const PlannedComponent& h : plan_.objects[static_cast<size_t>(target)].components) {
            if (!h.type ||
                !ref->type->acceptsComponent(const_cast<Component*>(&h.type->prototype())))
                continue;
            if (NameCheck check = FindNameCheck(*h.type->cppType)) {
                std::string problem =
                    check(*h.node, assets_, f.nameKind, name->get_ref<const std::string&>());
                if (!problem.empty())
                    Error(c.pointer + "/" + PointerToken(f.name), std::move(problem));
            }
            return;
        }
    }

    ScenePlan& plan_;
    AssetStore& assets_;
    const ProjectSettings& settings_;
    LevelReport& report_;
    ValueCheckContext* checks_;
    BuildOrderFacts* facts_;
    std::unordered_set<std::string> tags_;
    std::vector<std::string> tagNames_;
};

}  // namespace

// What name checks work out once for a loader (the action names of the project's set, say).
class LevelChecks : public ValueCheckContext {
public:
    explicit LevelChecks(const ProjectSettings& settings) : settings_(&settings) {}
    const ProjectSettings& settings() const override { return *settings_; }
    std::shared_ptr<void>& Cache(const void* key) override { return cache_[key]; }

private:
    const ProjectSettings* settings_;
    std::map<const void*, std::shared_ptr<void>> cache_;
};

void BuildOrderFacts::Check(LevelReport& report) const {
    std::unordered_map<std::string_view, const KeptObject*> byPath;
    std::vector<std::string> paths;
    for (const KeptObject& k : kept)
        if (byPath.emplace(k.path, &k).second) paths.push_back(k.path);
    for (const KeptCall& c : calls) {
        auto it = byPath.find(c.path);
        if (it == byPath.end()) {
            const std::string near = TypeRegistry::Nearest(c.path, paths);
            report.Add(c.file, c.pointer + "/target/persistent",
                       Concat("no scene of the build order keeps an object \"", c.path,
                              "\" across scene loads",
                              near.empty() ? std::string(paths.empty() ? " (none keeps any)" : "")
                                           : Concat("; did you mean \"", near, "\"?")));
            continue;
        }
        const KeptObject& k = *it->second;
        if (k.unknownComponent) continue;  // its misspelt type is reported already
        std::vector<std::string> present;
        bool has = false;
        for (const TypeInfo* t : k.components) {
            present.push_back(t->name);
            if (t->IsA(*c.component)) has = true;
        }
        if (!has)
            report.Add(c.file, c.pointer + "/component",
                       Concat("object \"", c.path, "\" kept across loads (", k.file,
                              ") has no component ", c.component->name,
                              present.empty() ? std::string(" (it has none)")
                                              : Concat(" (it has ", Join(present), ")")));
    }
}

// ---------------------------------------------------------------------------------------------

SceneLoader::SceneLoader(AssetStore& assets, const ProjectSettings& settings)
    : assets_(&assets), settings_(&settings), checks_(std::make_shared<LevelChecks>(settings)) {}

std::shared_ptr<const ScenePlan> SceneLoader::PlanFile(const std::string& path,
                                                       LevelReport& report) {
    std::filesystem::path file = assets_->Resolve(path);
    if (file.empty()) {
        report.Add(path, "", "expected a path relative to the project folder, inside it");
        return nullptr;
    }
    auto doc = ReadLevelJson(file, path, report);
    if (!doc) return nullptr;
    return Plan(std::move(*doc), path, report);
}

std::shared_ptr<const ScenePlan> SceneLoader::Plan(Json doc, const std::string& file,
                                                   LevelReport& report, bool isTemplate) {
    auto plan = std::make_shared<ScenePlan>();
    plan->file = file;
    plan->doc = std::move(doc);
    plan->isTemplate = isTemplate;
    LevelReport own;
    Planner(*plan, *assets_, *settings_, own, checks_.get(), facts_).Run();
    report.Append(own);
    if (!own.ok()) return nullptr;
    return plan;
}

std::vector<SceneObject*> SceneLoader::Build(const ScenePlan& plan, World& world, Scene& scene,
                                             Transform* parent) {
    std::vector<SceneObject*> built(plan.objects.size(), nullptr);
    std::vector<SceneObject*> roots;
    world.BeginLoad();
    for (int i : plan.buildOrder) {
        const PlannedObject& p = plan.objects[static_cast<size_t>(i)];
        SceneObject* o;
        if (p.parent >= 0)
            o = &world.CreateObject(p.name, nullptr,
                                    &built[static_cast<size_t>(p.parent)]->transform());
        else if (parent)
            o = &world.CreateObject(p.name, nullptr, parent);
        else
            o = &world.CreateObject(p.name, &scene, nullptr);
        if (p.parent < 0) roots.push_back(o);
        o->SetTag(p.tag);
        o->SetLayer(p.layer);
        o->transform().SetLocalPositionAndRotation(p.position, p.rotation);
        o->transform().SetLocalScale(p.scale);
        if (!p.active) o->SetActive(false);
        for (const PlannedComponent& c : p.components) {
            Component& added = o->AddComponent(*c.type);
            if (!c.enabled) added.SetEnabled(false);
        }
        built[static_cast<size_t>(i)] = o;
    }
    Walker w(plan, *assets_, nullptr, &built);
    w.SetSettings(&world.settings());
    w.SetWorld(&world);
    for (int i : plan.buildOrder) {
        const PlannedObject& p = plan.objects[static_cast<size_t>(i)];
        SceneObject* o = built[static_cast<size_t>(i)];
        for (size_t k = 0; k < p.components.size(); ++k) {
            const PlannedComponent& c = p.components[k];
            Component* comp = o->components()[k].get();
            w.SetOwner(p.name, c.type->name);
            w.Fields(c.type->fields, c.type->name, *c.node, comp, c.pointer, "", kComponentKeys,
                     dynamic_cast<LevelFieldListener*>(comp));
        }
    }
    world.EndLoad();
    return roots;
}

Scene* SceneLoader::LoadScene(World& world, const std::string& path, const std::string& name,
                              int buildIndex, LevelReport& report) {
    auto plan = PlanFile(path, report);
    if (!plan) return nullptr;
    Scene& scene = world.CreateScene(name, path, buildIndex);
    Build(*plan, world, scene);
    return &scene;
}

}  // namespace waymark

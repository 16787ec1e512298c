#include "waymark/level/SceneLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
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
#include "waymark/level/DataAsset.h"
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
                                          "argumentKind", "set", "value"};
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
std::string Unknown(std::string_view what, std::string_view name,
                    const std::vector<std::string>& valid, bool listAll = true,
                    std::string_view after = "") {
    std::string near = TypeRegistry::Nearest(name, valid);
    std::string head = Concat("unknown ", what, " \"", name, "\"", after);
    if (!near.empty()) return Concat(head, "; did you mean \"", near, "\"?");
    if (listAll && !valid.empty() && valid.size() <= 24)
        return Concat(head, "; expected one of ", Join(valid));
    return head;
}

std::string Got(const JsonNode& v) {
    return Concat(", got ", DescribeJsonValue(v));
}

bool ReadFloat(const JsonNode& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get_double();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadVec(const JsonNode& v, float* out, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!ReadFloat(v[i], out[i])) return false;
    return true;
}

bool ReadInt32(const JsonNode& v, int32_t& out) {
    if (v.is_number_float()) {
        // 3.0 is an integer written as a number; 3.5 is not.
        const double d = v.get_double();
        if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int32_t>::min() ||
            d > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(d);
        return true;
    }
    if (v.is_number_unsigned()) {
        uint64_t u = v.get_uint64();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    int64_t i = v.get_int64();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(i);
    return true;
}

// Numbers that are numbers but too large for their field get a message of their own: "expected a
// number, got a number" helps nobody.
bool FloatOutOfRange(const JsonNode& v) {
    float f;
    return v.is_number() && !ReadFloat(v, f);
}

bool IntOutOfRange(const JsonNode& v) {
    int32_t i;
    if (!v.is_number() || ReadInt32(v, i)) return false;
    const double d = v.get_double();
    return v.is_number_integer() || !std::isfinite(d) || d == std::floor(d);
}

std::string Got(const JsonNode& v);

std::string FloatRangeMessage(const JsonNode& v) {
    return Concat("out of range: expected a number from -3.4e38 to 3.4e38", Got(v));
}

// For a vector (or colour) of `sizes` numbers whose fault is a number out of range: the pointer
// of that number and the message. False when that is not the fault.
bool VectorRangeProblem(const JsonNode& v, std::initializer_list<size_t> sizes, const std::string& ptr,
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

bool ReadColor(const JsonNode& v, Color& out) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float c[4] = {1.f, 1.f, 1.f, 1.f};
        for (size_t i = 0; i < v.size(); ++i)
            if (!ReadFloat(v[i], c[i])) return false;
        out = Color{c[0], c[1], c[2], c[3]};
        return true;
    }
    if (v.is_string()) {
        const std::string_view s = v.str();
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

std::string IdKey(const JsonNode& v) {
    if (v.is_string()) return std::string(v.str());
    if (v.is_number_unsigned()) return std::to_string(v.get_uint64());
    if (v.is_number_integer()) return std::to_string(v.get_int64());
    return {};
}

bool IsIdValue(const JsonNode& v) {
    return (v.is_string() && !v.str().empty()) || v.is_number_integer();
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

// A place in a file: its JSON pointer, and the label of the field there ("cases[0].event", as
// event lists are named), put into words only when a message or an event list needs them.
class Path {
public:
    /// A place whose pointer is known ("/objects/3/components/1"); its label is empty.
    explicit Path(std::string_view pointer) : base_(pointer) {}
    Path(const Path& up, std::string_view key) : up_(&up), key_(key), kind_(Kind::Key) {}
    Path(const Path& up, size_t index) : up_(&up), index_(index), kind_(Kind::Index) {}
    /// The field a struct's shorthand value stands for: a step in the label, not the pointer.
    static Path LabelOnly(const Path& up, std::string_view key) {
        Path p(up, key);
        p.kind_ = Kind::LabelKey;
        return p;
    }
    /// An element whose labels start afresh below it (a component in its object's list).
    static Path LabelRoot(const Path& up, size_t index) {
        Path p(up, index);
        p.labelRoot_ = true;
        return p;
    }

    std::string Pointer() const {
        std::vector<const Path*> steps;
        const Path* at = this;
        for (; at->up_; at = at->up_)
            steps.push_back(at);
        std::string out(at->base_);
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            if ((*it)->kind_ == Kind::LabelKey) continue;
            out += '/';
            out += (*it)->kind_ == Kind::Index ? std::to_string((*it)->index_)
                                               : PointerToken((*it)->key_);
        }
        return out;
    }
    operator std::string() const { return Pointer(); }

    std::string Label() const {
        std::vector<const Path*> steps;
        for (const Path* at = this; at->up_ && !at->labelRoot_; at = at->up_)
            steps.push_back(at);
        std::string out;
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            if ((*it)->kind_ == Kind::Index) {
                out += '[' + std::to_string((*it)->index_) + ']';
                continue;
            }
            if (!out.empty()) out += '.';
            out += (*it)->key_;
        }
        return out;
    }

private:
    enum class Kind : uint8_t { Base, Key, Index, LabelKey };
    const Path* up_ = nullptr;
    std::string_view base_;
    std::string_view key_;
    size_t index_ = 0;
    Kind kind_ = Kind::Base;
    bool labelRoot_ = false;
};

// ---------------------------------------------------------------------------------------------
// The value walker checks values, records their problems and loads the assets they name; with
// a plan to record into, it also writes down each value that passes, decoded, for building.

class Walker {
public:
    Walker(ScenePlan& plan, AssetStore& assets, LevelReport* report)
        : plan_(plan), assets_(assets), report_(report) {}

    void Error(const std::string& pointer, std::string message) {
        if (report_) report_->Add(plan_.file, pointer, std::move(message));
    }
    void Error(const Path& at, std::string message) {
        if (report_) report_->Add(plan_.file, at.Pointer(), std::move(message));
    }

    // The object a reference value names: >= 0 an index, -1 none (null), -2 a problem.
    int Reference(const JsonNode& v, const Path& ptr, bool allowNone) {
        if (v.is_null()) {
            if (!allowNone) Error(ptr, "expected a reference to an object, got null");
            return -1;
        }
        if (v.is_string()) {
            const std::string_view path = v.str();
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
            const JsonNode& id = v["id"];
            if (!IsIdValue(id)) {
                Error(Path(ptr, "id"), Concat("expected an id (a string or an integer)", Got(id)));
                return -2;
            }
            auto it = plan_.ids.find(IdKey(id));
            if (it == plan_.ids.end()) {
                std::vector<std::string> ids;
                for (const auto& [k, _] : plan_.ids)
                    ids.push_back(k);
                std::string near = TypeRegistry::Nearest(IdKey(id), ids);
                Error(Path(ptr, "id"), near.empty() ? Concat("no object with id \"", IdKey(id), "\"")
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
            const std::string_view name = plan_.objects[static_cast<size_t>(i)].name.view();
            std::string p = prefix.empty() ? std::string(name) : Concat(prefix, "/", name);
            out.push_back(p);
            for (int c : plan_.children[static_cast<size_t>(i)])
                self(self, c, p);
        };
        for (int r : plan_.roots)
            walk(walk, r, "");
        return out;
    }

    void VectorError(const JsonNode& v, std::initializer_list<size_t> sizes,
                     const Path& ptr, std::string otherwise) {
        std::string at, message;
        if (VectorRangeProblem(v, sizes, ptr, at, message)) return Error(at, std::move(message));
        Error(ptr, std::move(otherwise));
    }

    // One field's value, with the field's name check when it has one.
    void Field(const FieldInfo& field, const JsonNode& v, ValueRecipe* out, const Path& fp) {
        const size_t before = report_ ? report_->errors().size() : 0;
        Value(*field.type, v, out, fp);
        if (!report_ || report_->errors().size() != before) return;
        if (field.range.Limits()) Range(field, *field.type, v, fp);
        if (field.check && checks_ && v.is_string())
            if (std::string problem = field.check(v.str(), *checks_); !problem.empty())
                Error(fp, std::move(problem));
    }

    // A value of the field's kind, against the field's range: a number, each number of a
    // vector or of a list of numbers, the length of a string or a list.
    void Range(const FieldInfo& field, const TypeDesc& t, const JsonNode& v, const Path& fp) {
        const FieldRange& r = field.range;
        switch (t.kind) {
            case ValueKind::Int:
            case ValueKind::Float:
                if (!r.Holds(v.get_double()))
                    Error(fp, Concat("out of range: expected ",
                                     t.kind == ValueKind::Int ? "an integer " : "a number ",
                                     r.Text(), Got(v)));
                return;
            case ValueKind::Vec2:
            case ValueKind::Vec3:
                for (size_t i = 0; i < v.size(); ++i)
                    if (!r.Holds(v[i].get_double()))
                        Error(Path(fp, i),
                              Concat("out of range: expected each number ", r.Text(), Got(v[i])));
                return;
            case ValueKind::String:
                if (r.nonEmpty && v.str().empty()) Error(fp, "expected a text that is not empty");
                return;
            case ValueKind::List:
                if (r.nonEmpty && v.size() == 0) Error(fp, "expected a list of at least one value");
                if (r.HasBounds() &&
                    (t.element->kind == ValueKind::Int || t.element->kind == ValueKind::Float))
                    for (size_t i = 0; i < v.size(); ++i)
                        Range(field, *t.element, v[i], Path(fp, i));
                return;
            default:
                return;
        }
    }

    /// Checks the fields of an object value; with `out`, records those that pass (in key
    /// order, the order building writes them in).
    void Fields(const std::vector<FieldInfo>& fields, const std::string& owner,
                const JsonNode& node, std::vector<FieldRecipe>* out, const Path& ptr,
                const std::vector<std::string>& reserved) {
        for (const auto& [key, v] : node.items()) {
            if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
            const Path fp(ptr, key);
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
            FieldRecipe r;
            r.field = field;
            Field(*field, v, out ? &r.value : nullptr, fp);
            if (out) out->push_back(r);
        }
    }

    void Value(const TypeDesc& t, const JsonNode& v, ValueRecipe* out, const Path& ptr) {
        switch (t.kind) {
            case ValueKind::Bool:
                if (!v.is_boolean()) return Error(ptr, Concat("expected a bool", Got(v)));
                if (out) out->number = v.get_bool();
                return;
            case ValueKind::Int: {
                int32_t i = 0;
                if (IntOutOfRange(v))
                    return Error(ptr, Concat("out of range: expected an integer from -2147483648 "
                                             "to 2147483647",
                                             Got(v)));
                if (!ReadInt32(v, i))
                    return Error(ptr, Concat("expected a 32-bit integer", Got(v)));
                if (out) out->number = i;
                return;
            }
            case ValueKind::Float: {
                float f = 0.f;
                if (FloatOutOfRange(v)) return Error(ptr, FloatRangeMessage(v));
                if (!ReadFloat(v, f)) return Error(ptr, Concat("expected a number", Got(v)));
                if (out) out->f[0] = f;
                return;
            }
            case ValueKind::String:
                if (!v.is_string()) return Error(ptr, Concat("expected a string", Got(v)));
                if (out) out->text = plan_.text.Intern(v.str());
                return;
            case ValueKind::Vec2: {
                float f[2];
                if (!ReadVec(v, f, 2))
                    return VectorError(v, {2}, ptr, Concat("expected a vector2 ([x, y])", Got(v)));
                if (out) std::copy(f, f + 2, out->f);
                return;
            }
            case ValueKind::Vec3: {
                float f[3];
                if (!ReadVec(v, f, 3))
                    return VectorError(v, {3}, ptr,
                                       Concat("expected a vector3 ([x, y, z])", Got(v)));
                if (out) std::copy(f, f + 3, out->f);
                return;
            }
            case ValueKind::Rotation: {
                float f[3];
                if (!ReadVec(v, f, 3))
                    return VectorError(v, {3}, ptr,
                                       Concat("expected a rotation as Euler angles in degrees "
                                              "([x, y, z])",
                                              Got(v)));
                if (out) {
                    const Quat q = math::Euler(Vec3(f[0], f[1], f[2]));
                    static_assert(sizeof(Quat) == sizeof(out->f));
                    std::memcpy(out->f, &q, sizeof(Quat));
                }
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
                if (out) {
                    static_assert(sizeof(Color) == sizeof(out->f));
                    std::memcpy(out->f, &c, sizeof(Color));
                }
                return;
            }
            case ValueKind::Enum: {
                if (v.is_string()) {
                    const std::string_view s = v.str();
                    for (const auto& e : t.enumEntries)
                        if (s == e.name) {
                            if (out) out->number = e.value;
                            return;
                        }
                }
                std::vector<std::string> names;
                for (const auto& e : t.enumEntries)
                    names.push_back(e.name);
                if (!v.is_string())
                    return Error(ptr, Concat("expected one of ", Join(names), Got(v)));
                return Error(ptr, Unknown("value", v.str(), names));
            }
            case ValueKind::LayerMask:
                return LayerMaskValue(v, out, ptr);
            case ValueKind::List: {
                if (!v.is_array()) return Error(ptr, Concat("expected a list (an array)", Got(v)));
                std::vector<ValueRecipe> elements(out ? v.size() : 0);
                for (size_t i = 0; i < v.size(); ++i)
                    Value(*t.element, v[i], out ? &elements[i] : nullptr, Path(ptr, i));
                if (out) {
                    out->run.first = static_cast<uint32_t>(plan_.values.size());
                    out->run.count = static_cast<uint32_t>(elements.size());
                    plan_.values.insert(plan_.values.end(), elements.begin(), elements.end());
                }
                return;
            }
            case ValueKind::Struct: {
                const StructInfo* s = t.structInfo ? t.structInfo() : nullptr;
                if (!s) return Error(ptr, "this field's value type is not registered");
                std::vector<FieldRecipe> fields;
                if (!v.is_object() && !s->shorthand.empty()) {
                    if (const FieldInfo* f = s->FindField(s->shorthand)) {
                        FieldRecipe r;
                        r.field = f;
                        Field(*f, v, out ? &r.value : nullptr, Path::LabelOnly(ptr, f->name));
                        fields.push_back(r);
                        return Keep(fields, out);
                    }
                }
                if (!v.is_object())
                    return Error(ptr,
                                 Concat("expected an object with the fields of ", s->name, Got(v)));
                Fields(s->fields, s->name, v, out ? &fields : nullptr, ptr, kNoKeys);
                return Keep(fields, out);
            }
            case ValueKind::ObjectRef: {
                const int i = Reference(v, ptr, true);
                if (out) out->index = i;
                return;
            }
            case ValueKind::ComponentRef: {
                int i = Reference(v, ptr, true);
                if (out) out->index = i;
                if (i < 0) return;
                const PlannedObject& o = plan_.objects[static_cast<size_t>(i)];
                for (const auto& c : plan_.ComponentsOf(o))
                    if (c.type && t.acceptsComponent(const_cast<Component*>(&c.type->prototype())))
                        return;
                if (o.unknownComponent) return;  // its misspelt type is reported already
                const TypeInfo* want = TypeRegistry::Get().Find(*t.componentType);
                Error(ptr, Concat("object \"", o.name.view(), "\" has no component of type ",
                                  want ? want->name : std::string(t.cppName)));
                return;
            }
            case ValueKind::AssetRef: {
                if (v.is_null() || (v.is_string() && v.str().empty())) return;
                if (!v.is_string())
                    return Error(ptr,
                                 Concat("expected the path of a ", t.assetKind, " file", Got(v)));
                const std::string path(v.str());
                if (out) out->text = plan_.text.Intern(path);
                if (Asset* a = report_ ? assets_.Load(t.assetKind, path, *report_, plan_.file, ptr)
                                       : nullptr)
                    if (!t.acceptsAsset(a))
                        Error(ptr, Concat("\"", path, "\" is not a ", t.assetKind));
                return;
            }
            case ValueKind::EventList:
                return EventListValue(v, out, ptr);
        }
    }

    void Keep(const std::vector<FieldRecipe>& fields, ValueRecipe* out) {
        if (!out) return;
        out->run.first = static_cast<uint32_t>(plan_.fields.size());
        out->run.count = static_cast<uint32_t>(fields.size());
        plan_.fields.insert(plan_.fields.end(), fields.begin(), fields.end());
    }

    void LayerMaskValue(const JsonNode& v, ValueRecipe* out, const Path& ptr) {
        // Layer names are the loader's: the project's, which the world it builds in has too.
        uint32_t bits = 0;
        if (v.is_number_unsigned() && v.get_uint64() <= 0xFFFFFFFFull) {
            bits = static_cast<uint32_t>(v.get_uint64());
        } else if (v.is_array()) {
            for (size_t i = 0; i < v.size(); ++i) {
                int layer = LayerOf(v[i], Path(ptr, i));
                if (layer >= 0) bits |= 1u << layer;
            }
        } else {
            return Error(ptr, Concat("expected a layer mask: a list of layer names or numbers, or "
                                     "an unsigned 32-bit integer",
                                     Got(v)));
        }
        if (out) out->number = bits;
    }

    int LayerOf(const JsonNode& v, const Path& ptr) {
        if (v.is_number_integer()) {
            int64_t i = v.get_int64();
            if (i >= 0 && i <= 31) return static_cast<int>(i);
            Error(ptr, Concat("expected a layer number from 0 to 31", Got(v)));
            return -1;
        }
        if (v.is_string()) {
            const std::string name(v.str());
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

    void EventListValue(const JsonNode& v, ValueRecipe* out, const Path& ptr) {
        if (!v.is_array())
            return Error(ptr, Concat("expected an event list (an array of entries)", Got(v)));
        std::vector<EntryRecipe> entries;
        for (size_t i = 0; i < v.size(); ++i)
            Entry(v[i], out ? &entries : nullptr, Path(ptr, i));
        if (out) {
            out->run.label = plan_.text.Intern(ptr.Label());
            out->run.first = static_cast<uint32_t>(plan_.entries.size());
            out->run.count = static_cast<uint32_t>(entries.size());
            plan_.entries.insert(plan_.entries.end(), entries.begin(), entries.end());
        }
    }

    void Entry(const JsonNode& e, std::vector<EntryRecipe>* out, const Path& ptr) {
        if (!e.is_object())
            return Error(ptr, Concat("expected an entry {\"target\", \"component\", \"operation\"}",
                                     Got(e)));
        bool ok = true;
        for (const auto& [key, _] : e.items())
            if (std::find(kEntryKeys.begin(), kEntryKeys.end(), key) == kEntryKeys.end()) {
                Error(Path(ptr, key), Unknown("key", key, kEntryKeys));
                ok = false;
            }
        // An entry calls an operation ("operation", "argument") or sets a field ("set", "value").
        const bool sets = e.contains("set");
        for (const char* need : {"target", "component", sets ? "value" : "operation"})
            if (!e.contains(need)) {
                Error(ptr, Concat("missing key \"", need, "\""));
                ok = false;
            }
        for (const char* other : {"operation", "argument", "argumentKind", "value"}) {
            if (!e.contains(other) || (sets == (std::string_view(other) == "value"))) continue;
            Error(Path(ptr, other),
                  sets ? Concat("an entry that sets a field (\"set\") takes no \"", other,
                                "\"; its value is \"value\"")
                       : std::string("\"value\" belongs to an entry that sets a field "
                                     "(\"set\"); an operation takes an \"argument\""));
            ok = false;
        }
        if (!ok) return;
        const JsonNode& tj = e["target"];
        const bool kept = tj.is_object() && tj.contains("persistent");
        int target = kept ? -1 : Reference(tj, Path(ptr, "target"), false);
        std::string keptPath;
        if (kept && !KeptPath(tj, Path(ptr, "target"), keptPath)) return;
        const JsonNode& cj = e["component"];
        if (!cj.is_string())
            return Error(Path(ptr, "component"), Concat("expected a component type name", Got(cj)));
        const std::string_view cname = cj.str();
        const TypeInfo* ct = TypeRegistry::Get().Find(cname);
        if (!ct)
            return Error(Path(ptr, "component"),
                         Unknown("component type", cname, PlaceableTypeNames()));
        int component = -1;  // on the target
        if (target >= 0) {
            const PlannedObject& o = plan_.objects[static_cast<size_t>(target)];
            std::vector<std::string> present;
            const auto components = plan_.ComponentsOf(o);
            for (size_t k = 0; k < components.size(); ++k)
                if (const TypeInfo* t = components[k].type) {
                    present.push_back(t->name);
                    if (component < 0 && t->IsA(*ct)) component = static_cast<int>(k);
                }
            if (component < 0 && !o.unknownComponent)
                Error(Path(ptr, "component"),
                      Concat("object \"", o.name.view(), "\" has no component ", cname,
                             present.empty() ? std::string(" (it has none)")
                                             : Concat(" (it has ", Join(present), ")")));
        }
        if (sets) return SetEntry(e, out, ptr, *ct, target, component, kept, keptPath);
        const JsonNode& oj = e["operation"];
        if (!oj.is_string())
            return Error(Path(ptr, "operation"), Concat("expected an operation name", Got(oj)));
        const std::string_view oname = oj.str();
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
            return Error(Path(ptr, "operation"),
                         Unknown("operation", oname, opNames, true, Concat(" of ", cname)));
        }

        auto offers = [&](ArgKind k) {
            return std::find(offered.begin(), offered.end(), k) != offered.end();
        };
        const bool hasArg = e.contains("argument") && !e["argument"].is_null();
        const JsonNode none;
        const JsonNode& a = hasArg ? e["argument"] : none;
        ArgKind want = ArgKind::None;
        if (e.contains("argumentKind")) {
            const JsonNode& kj = e["argumentKind"];
            bool found = false;
            if (kj.is_string()) want = ArgKindByName(kj.str(), found);
            if (!found) {
                std::vector<std::string> names;
                for (ArgKind k : offered)
                    names.push_back(ArgKindName(k));
                return Error(Path(ptr, "argumentKind"),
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
                hasArg ? Path(ptr, "argument").Pointer() : ptr.Pointer(),
                Concat("operation ", cname, ".", oname, " takes ", Join(phrases, " or "), "; got ",
                       hasArg ? DescribeJsonValue(a) : std::string("no argument")));
        }
        EntryRecipe r;
        if (!ArgumentValue(want, a, Path(ptr, "argument"), r.arg)) return;
        if (kept) {
            if (facts_) facts_->calls.push_back({plan_.file, ptr, keptPath, ct});
            r.component = static_cast<int32_t>(plan_.kept.size());
            plan_.kept.push_back({ct, plan_.text.Intern(keptPath)});
            r.operation = ct->FindOperation(oname, want);
        } else if (target >= 0 && component >= 0) {
            r.target = target;
            r.component = component;
            const TypeInfo& on = *plan_.ComponentsOf(plan_.objects[static_cast<size_t>(target)])
                                      [static_cast<size_t>(component)]
                                          .type;
            r.operation = on.FindOperation(oname, want);
            if (!r.operation) r.operation = ct->FindOperation(oname, want);
        } else {
            return;
        }
        if (out) out->push_back(r);
    }

    // {"target": ..., "component": ..., "set": "canMove", "value": true}: writes a designer field
    // when the list is raised. The value is checked as the field's own (kind, range, name check).
    void SetEntry(const JsonNode& e, std::vector<EntryRecipe>* out, const Path& ptr,
                  const TypeInfo& ct, int target, int component, bool kept,
                  const std::string& keptPath) {
        const Path sp(ptr, "set");
        const JsonNode& sj = e["set"];
        if (!sj.is_string()) return Error(sp, Concat("expected a field name", Got(sj)));
        const std::string_view name = sj.str();
        const FieldInfo* field = nullptr;
        for (auto it = ct.fields.rbegin(); it != ct.fields.rend() && !field; ++it)
            if (it->name == name) field = &*it;
        if (!field) {
            std::vector<std::string> settable;
            for (const FieldInfo& f : ct.fields)
                if (!f.hidden && f.set) settable.push_back(f.name);
            return Error(sp, Unknown("field", name, settable, true, Concat(" of ", ct.name)));
        }
        if (field->hidden)
            return Error(sp, Concat("field \"", name, "\" of ", ct.name,
                                    " is run-time state and cannot be set from level data"));
        if (!field->set)
            return Error(sp, Concat("field \"", name, "\" of ", ct.name, " is ",
                                    DescribeType(*field->type),
                                    "; an entry sets only a bool, int, float, string, "
                                    "enumeration or object field"));
        const size_t before = report_ ? report_->errors().size() : 0;
        ValueRecipe value;
        Field(*field, e["value"], &value, Path(ptr, "value"));
        if (!report_ || report_->errors().size() != before) return;
        EntryRecipe r;
        r.field = field;
        r.arg.setsField = true;
        r.arg.kind = field->setArg;
        switch (field->setArg) {
            case ArgKind::Bool:
                r.arg.b = value.number != 0;
                break;
            case ArgKind::Int:
                r.arg.i = static_cast<int32_t>(value.number);
                break;
            case ArgKind::Float:
                r.arg.f = value.f[0];
                break;
            case ArgKind::String:
                r.arg.text = value.text;
                break;
            case ArgKind::Object:
                r.arg.object = value.index;
                break;
            default:
                WAYMARK_ASSERT(false, "a field's setter takes a plain value");
        }
        if (kept) {
            if (facts_) facts_->calls.push_back({plan_.file, ptr, keptPath, &ct});
            r.component = static_cast<int32_t>(plan_.kept.size());
            plan_.kept.push_back({&ct, plan_.text.Intern(keptPath)});
        } else if (target >= 0 && component >= 0) {
            r.target = target;
            r.component = component;
        } else {
            return;
        }
        if (out) out->push_back(r);
    }

    // {"persistent": "GameManager"}: an object kept across scene loads, found when the list is
    // raised.
    bool KeptPath(const JsonNode& v, const Path& ptr, std::string& path) {
        if (v.size() != 1) {
            Error(ptr, "expected {\"persistent\": \"Path/Of/Object\"} with no other key");
            return false;
        }
        const JsonNode& p = v["persistent"];
        if (!p.is_string() || p.str().empty()) {
            Error(Path(ptr, "persistent"),
                  Concat("expected a path of object names in the persistent area", Got(p)));
            return false;
        }
        path = std::string(p.str());
        return true;
    }

    bool ArgumentValue(ArgKind kind, const JsonNode& a, const Path& ptr, ArgRecipe& out) {
        const size_t before = report_ ? report_->errors().size() : 0;
        out.kind = kind;
        switch (kind) {
            case ArgKind::None:
                return true;
            case ArgKind::Bool:
                if (!a.is_boolean()) break;
                out.b = a.get_bool();
                return true;
            case ArgKind::Int: {
                if (!ReadInt32(a, out.i)) break;
                return true;
            }
            case ArgKind::Float: {
                if (!ReadFloat(a, out.f)) break;
                return true;
            }
            case ArgKind::String:
                if (!a.is_string()) break;
                out.text = plan_.text.Intern(a.str());
                return true;
            case ArgKind::Object: {
                int i = Reference(a, ptr, true);
                if (i == -2) return false;
                out.object = i;
                return true;
            }
            case ArgKind::Material:
            case ArgKind::SoundClip:
            case ArgKind::AnimationClip: {
                const char* assetKind = AssetKindOfArg(kind);
                if (a.is_null()) return true;
                if (!a.is_string()) break;
                const std::string path(a.str());
                if (report_) assets_.Load(assetKind, path, *report_, plan_.file, ptr);
                if (report_ && report_->errors().size() != before) return false;
                out.text = plan_.text.Intern(path);
                return true;
            }
        }
        Error(ptr, Concat("expected ", ArgKindPhrase(kind), Got(a)));
        return false;
    }

    void SetSettings(const ProjectSettings* s) { settings_ = s; }
    void SetChecks(ValueCheckContext* checks, BuildOrderFacts* facts) {
        checks_ = checks;
        facts_ = facts;
    }

private:
    ScenePlan& plan_;
    AssetStore& assets_;
    LevelReport* report_;
    const ProjectSettings* settings_ = nullptr;
    ValueCheckContext* checks_ = nullptr;
    BuildOrderFacts* facts_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Writing recipes into built objects (or a data asset): a plan already checked, so nothing can
// go wrong here.

class Writer {
public:
    Writer(const ScenePlan& plan, AssetStore& assets, const std::vector<SceneObject*>& built,
           World* world)
        : plan_(plan), assets_(assets), built_(built), world_(world) {}

    void Component(std::string_view objectName, const PlannedComponent& c, Component& comp) {
        objectName_ = objectName;
        componentName_ = c.type->name;
        // Few types listen; a cross-cast costs more than the fields of most components.
        int8_t& listens = listens_.try_emplace(c.type, int8_t{-1}).first->second;
        auto* listener = listens == 0 ? nullptr : dynamic_cast<LevelFieldListener*>(&comp);
        listens = listener ? 1 : 0;
        for (uint32_t k = 0; k < c.fieldCount; ++k) {
            const FieldRecipe& f = plan_.fields[c.firstField + k];
            Value(*f.field->type, f.value, f.field->address(&comp));
            if (listener) listener->OnFieldLoaded(*f.field);
        }
    }

    void Fields(uint32_t first, uint32_t count, void* owner) {
        for (uint32_t k = 0; k < count; ++k) {
            const FieldRecipe& f = plan_.fields[first + k];
            Value(*f.field->type, f.value, f.field->address(owner));
        }
    }

    void Value(const TypeDesc& t, const ValueRecipe& r, void* dst) {
        switch (t.kind) {
            case ValueKind::Bool:
                *static_cast<bool*>(dst) = r.number != 0;
                return;
            case ValueKind::Int:
                *static_cast<int32_t*>(dst) = static_cast<int32_t>(r.number);
                return;
            case ValueKind::Float:
                *static_cast<float*>(dst) = r.f[0];
                return;
            case ValueKind::String:
                *static_cast<std::string*>(dst) = r.text.view();
                return;
            case ValueKind::Vec2:
                *static_cast<Vec2*>(dst) = Vec2(r.f[0], r.f[1]);
                return;
            case ValueKind::Vec3:
                *static_cast<Vec3*>(dst) = Vec3(r.f[0], r.f[1], r.f[2]);
                return;
            case ValueKind::Rotation:
                std::memcpy(dst, r.f, sizeof(Quat));
                return;
            case ValueKind::Color:
                std::memcpy(dst, r.f, sizeof(Color));
                return;
            case ValueKind::Enum:
                t.enumSet(dst, r.number);
                return;
            case ValueKind::LayerMask:
                static_cast<LayerMask*>(dst)->bits = static_cast<uint32_t>(r.number);
                return;
            case ValueKind::List:
                t.listResize(dst, r.run.count);
                for (uint32_t i = 0; i < r.run.count; ++i)
                    Value(*t.element, plan_.values[r.run.first + i], t.listAt(dst, i));
                return;
            case ValueKind::Struct:
                return Fields(r.run.first, r.run.count, dst);
            case ValueKind::ObjectRef:
                if (r.index >= 0)
                    *static_cast<Ref<SceneObject>*>(dst) =
                        Ref<SceneObject>(built_[static_cast<size_t>(r.index)]);
                return;
            case ValueKind::ComponentRef:
                if (r.index < 0) return;
                for (const auto& c : built_[static_cast<size_t>(r.index)]->components())
                    if (t.acceptsComponent(c.get())) {
                        t.setComponent(dst, c.get());
                        break;
                    }
                return;
            case ValueKind::AssetRef:
                if (!r.text.empty())
                    t.setAsset(dst, assets_.Find(t.assetKind, std::string(r.text.view())));
                return;
            case ValueKind::EventList: {
                auto* list = static_cast<EventList*>(dst);
                list->entries().clear();
                listName_.assign(objectName_).append(".").append(componentName_).append(".");
                list->SetName(listName_.append(r.run.label.view()));
                for (uint32_t i = 0; i < r.run.count; ++i)
                    Entry(plan_.entries[r.run.first + i], *list);
                return;
            }
        }
    }

    void Entry(const EntryRecipe& e, EventList& list) {
        if (e.CallsKept()) {
            const KeptTarget& k = plan_.kept[static_cast<size_t>(e.component)];
            if (!world_) return;
            if (e.arg.setsField)
                list.AddKeptSetEntry(*world_, std::string(k.path.view()), *k.type, *e.field,
                                     Argument(e.arg));
            else
                list.AddKeptEntry(*world_, std::string(k.path.view()), *k.type, *e.operation,
                                  Argument(e.arg));
            return;
        }
        SceneObject* o = built_[static_cast<size_t>(e.target)];
        waymark::Component& target = *o->components()[static_cast<size_t>(e.component)];
        if (e.arg.setsField)
            list.AddSetEntry(target, *e.field, Argument(e.arg));
        else
            list.AddEntry(target, *e.operation, Argument(e.arg));
    }

    Arg Argument(const ArgRecipe& a) {
        switch (a.kind) {
            case ArgKind::None:
                return Arg::None();
            case ArgKind::Bool:
                return Arg::Bool(a.b);
            case ArgKind::Int:
                return Arg::Int(a.i);
            case ArgKind::Float:
                return Arg::Float(a.f);
            case ArgKind::String:
                return Arg::String(a.text.view());
            case ArgKind::Object:
                return Arg::ObjectRef(a.object >= 0 && !built_.empty()
                                          ? built_[static_cast<size_t>(a.object)]
                                          : nullptr);
            case ArgKind::Material:
            case ArgKind::SoundClip:
            case ArgKind::AnimationClip:
                return Arg::AssetRef(a.kind, a.text.empty()
                                                 ? nullptr
                                                 : assets_.Find(AssetKindOfArg(a.kind),
                                                                std::string(a.text.view())));
        }
        return Arg::None();
    }

private:
    const ScenePlan& plan_;
    AssetStore& assets_;
    const std::vector<SceneObject*>& built_;
    World* world_;
    std::string_view objectName_, componentName_;
    std::string listName_;  // reused for every list's name
    std::unordered_map<const TypeInfo*, int8_t> listens_;  // -1 not known yet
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
    void Error(const Path& at, std::string message) { Error(at.Pointer(), std::move(message)); }

    void Run() {
        const JsonNode& doc = plan_.doc->root();
        if (!doc.is_object())
            return Error("", Concat("expected an object with \"objects\"", Got(doc)));
        for (const auto& [key, _] : doc.items())
            if (std::find(kSceneKeys.begin(), kSceneKeys.end(), key) == kSceneKeys.end())
                Error("/" + PointerToken(key), Unknown("key", key, kSceneKeys));
        if (!doc.contains("objects")) return Error("", "missing key \"objects\"");
        const JsonNode& objects = doc["objects"];
        if (!objects.is_array())
            return Error("/objects", Concat("expected an array of objects", Got(objects)));
        plan_.objects.resize(objects.size());
        plan_.children.resize(objects.size());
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
            for (const PlannedComponent& c : plan_.ComponentsOf(o))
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
            k.path = prefix.empty() ? std::string(o.name.view()) : Concat(prefix, "/", o.name.view());
            k.file = plan_.file;
            k.unknownComponent = o.unknownComponent;
            for (const PlannedComponent& c : plan_.ComponentsOf(o))
                if (c.type) k.components.push_back(c.type);
            const std::string path = k.path;
            facts_->kept.push_back(std::move(k));
            for (int c : plan_.children[static_cast<size_t>(i)])
                self(self, c, path);
        };
        for (int r : plan_.roots)
            if (keptRoot[static_cast<size_t>(r)]) add(add, r, "");
    }

    void Object(size_t index, const JsonNode& o) {
        PlannedObject& p = plan_.objects[index];
        const Path objects("/objects"), ptr(objects, index);
        if (!o.is_object()) {
            p.broken = true;
            return Error(ptr, Concat("expected an object", Got(o)));
        }
        for (const auto& [key, v] : o.items()) {
            const Path kp(ptr, key);
            if (key == "name") {
                if (!v.is_string()) {
                    Error(kp, Concat("expected a string", Got(v)));
                } else {
                    p.name = plan_.text.Intern(v.str());
                    if (v.str().find('/') != std::string::npos)
                        Error(kp, "an object name may not contain \"/\" (paths are made of names)");
                }
            } else if (key == "id") {
                if (!IsIdValue(v)) {
                    Error(kp, Concat("expected an id (a string or an integer)", Got(v)));
                    continue;
                }
                const std::string id = IdKey(v);
                auto [it, fresh] = plan_.ids.emplace(id, static_cast<int>(index));
                if (!fresh)
                    Error(kp, Concat("duplicate id \"", id, "\" (first used at ",
                                     ScenePlan::ObjectPointer(static_cast<size_t>(it->second)),
                                     ")"));
            } else if (key == "parent") {
                // Resolved once every object is known.
            } else if (key == "tag") {
                if (!v.is_string()) {
                    Error(kp, Concat("expected a tag name", Got(v)));
                    continue;
                }
                if (!KnownTag(v.str()))
                    Error(kp, Unknown("tag", v.str(), TagSuggestions(), true,
                                      " (not among the project's tags)"));
                else if (v.str() != "Untagged")
                    p.tag = plan_.text.Intern(v.str());
            } else if (key == "layer") {
                Walker w(plan_, assets_, &report_);
                w.SetSettings(&settings_);
                int layer = w.LayerOf(v, kp);
                if (layer >= 0) p.layer = static_cast<uint8_t>(layer);
            } else if (key == "active") {
                if (!v.is_boolean())
                    Error(kp, Concat("expected a bool", Got(v)));
                else
                    p.active = v.get_bool();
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

    bool KnownTag(std::string_view tag) {
        if (tags_.empty()) {
            tags_.insert(kBuiltinTags.begin(), kBuiltinTags.end());
            tags_.insert(settings_.tags.begin(), settings_.tags.end());
        }
        return tags_.count(std::string(tag)) != 0;
    }

    void Components(PlannedObject& p, const JsonNode& v, const Path& ptr) {
        if (!v.is_array()) return Error(ptr, Concat("expected an array of components", Got(v)));
        p.firstComponent = static_cast<uint32_t>(plan_.components.size());
        for (size_t i = 0; i < v.size(); ++i) {
            const JsonNode& c = v[i];
            const Path cp(ptr, i);
            PlannedComponent pc;
            if (!c.is_object()) {
                Error(cp, Concat("expected a component {\"type\": ...}", Got(c)));
                continue;
            }
            if (!c.contains("type")) {
                Error(cp, "missing key \"type\" (the component's type name)");
                continue;
            }
            const JsonNode& t = c["type"];
            if (!t.is_string()) {
                Error(Path(cp, "type"), Concat("expected a component type name", Got(t)));
                continue;
            }
            const std::string_view name = t.str();
            pc.type = TypeRegistry::Get().Find(name);
            if (!pc.type) {
                Error(Path(cp, "type"), Unknown("component type", name, PlaceableTypeNames(), false));
                p.unknownComponent = true;
                continue;
            }
            if (pc.type->abstract || !pc.type->create) {
                Error(Path(cp, "type"), Concat("component type \"", name,
                                           "\" is a base type and cannot be placed on an object"));
                pc.type = nullptr;
                p.unknownComponent = true;
                continue;
            }
            if (c.contains("enabled")) {
                if (!c["enabled"].is_boolean())
                    Error(Path(cp, "enabled"), Concat("expected a bool", Got(c["enabled"])));
                else
                    pc.enabled = c["enabled"].get_bool();
            }
            plan_.components.push_back(pc);
            ++p.componentCount;
            plan_.componentNodes.push_back(&c);
            plan_.componentFileIndex.push_back(static_cast<uint32_t>(i));
        }
    }

    void Parents(const JsonNode& objects) {
        const size_t n = plan_.objects.size();
        // -1 root; -2 not yet resolved (a path whose first part is not known yet); -3 a problem.
        std::vector<int> parent(n, -1);
        std::vector<const JsonNode*> pathParents(n, nullptr);
        for (size_t i = 0; i < n; ++i) {
            if (!objects[i].is_object() || !objects[i].contains("parent")) continue;
            const JsonNode& v = objects[i]["parent"];
            const std::string ptr = ScenePlan::ObjectPointer(i) + "/parent";
            if (v.is_null()) continue;
            if (v.is_string() && !v.str().empty()) {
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
                Walker w(plan_, assets_, nullptr);
                int found = w.FindPath(pathParents[i]->str());
                if (found >= 0) {
                    parent[i] = found == static_cast<int>(i) ? -3 : found;
                    progress = true;
                }
            }
        }
        for (size_t i = 0; i < n; ++i)
            if (parent[i] == -2) {
                Walker w(plan_, assets_, &report_);
                const std::string at = ScenePlan::ObjectPointer(i) + "/parent";
                w.Reference(*pathParents[i], Path(at), false);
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
                    names += Concat(plan_.objects[static_cast<size_t>(*it)].name.view(), " -> ");
                names += plan_.objects[static_cast<size_t>(at)].name.view();
                Error(ScenePlan::ObjectPointer(static_cast<size_t>(at)) + "/parent",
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
                Error(ScenePlan::ObjectPointer(i) + "/parent",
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
            for (int c : plan_.children[static_cast<size_t>(i)])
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
        plan_.children.assign(plan_.objects.size(), {});
        for (size_t i = 0; i < plan_.objects.size(); ++i) {
            if (!known(i)) continue;
            if (parent[i] == -1)
                plan_.roots.push_back(static_cast<int>(i));
            else
                plan_.children[static_cast<size_t>(parent[i])].push_back(static_cast<int>(i));
        }
        plan_.IndexNames();
    }

    void FieldsPass() {
        Walker w(plan_, assets_, &report_);
        w.SetSettings(&settings_);
        w.SetChecks(checks_, facts_);
        std::vector<FieldRecipe> fields;
        for (size_t i = 0; i < plan_.objects.size(); ++i)
            for (PlannedComponent& c : plan_.ComponentsOf(plan_.objects[i])) {
                if (!c.type) continue;
                fields.clear();
                const Path objects("/objects"), object(objects, i), list(object, "components"),
                    at = Path::LabelRoot(list, plan_.FileIndexOf(c));
                w.Fields(c.type->fields, c.type->name, plan_.NodeOf(c), &fields, at, kComponentKeys);
                c.firstField = static_cast<uint32_t>(plan_.fields.size());
                c.fieldCount = static_cast<uint32_t>(fields.size());
                plan_.fields.insert(plan_.fields.end(), fields.begin(), fields.end());
            }
        // After every field, so that the assets of the components referred to are loaded.
        for (size_t i = 0; i < plan_.objects.size(); ++i)
            for (const PlannedComponent& c : plan_.ComponentsOf(plan_.objects[i]))
                if (c.type)
                    for (const FieldInfo& f : c.type->fields)
                        if (!f.namesIn.empty()) NameField(w, i, c, f);
    }

    void NameField(Walker& w, size_t object, const PlannedComponent& c, const FieldInfo& f) {
        const JsonNode* name = plan_.NodeOf(c).find(f.name);
        const JsonNode* holder = plan_.NodeOf(c).find(f.namesIn);
        if (!name || !name->is_string() || name->str().empty() || !holder) return;
        const FieldInfo* ref = c.type->FindField(f.namesIn);
        if (!ref || ref->type->kind != ValueKind::ComponentRef) return;
        const std::string pointer = plan_.ComponentPointer(object, c);
        const Path at(pointer);
        const int target = w.Reference(*holder, Path(at, f.namesIn), true);
        if (target < 0) return;
        for (const PlannedComponent& h :
             plan_.ComponentsOf(plan_.objects[static_cast<size_t>(target)])) {
            if (!h.type ||
                !ref->type->acceptsComponent(const_cast<Component*>(&h.type->prototype())))
                continue;
            if (NameCheck check = FindNameCheck(*h.type->cppType)) {
                std::string problem = check(ToJson(plan_.NodeOf(h)), assets_, f.nameKind, name->str());
                if (!problem.empty())
                    Error(pointer + "/" + PointerToken(f.name), std::move(problem));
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
    auto doc = JsonTree::Read(file, path, report);
    if (!doc) return nullptr;
    return PlanTree(std::move(doc), path, report, false);
}

std::shared_ptr<const ScenePlan> SceneLoader::PlanText(std::string_view text,
                                                       const std::string& file,
                                                       LevelReport& report) {
    auto doc = JsonTree::Parse(text, file, report);
    if (!doc) return nullptr;
    return PlanTree(std::move(doc), file, report, false);
}

std::shared_ptr<const ScenePlan> SceneLoader::Plan(const Json& doc, const std::string& file,
                                                   LevelReport& report, bool isTemplate) {
    return PlanTree(std::make_unique<JsonTree>(JsonTree::FromJson(doc)), file, report,
                    isTemplate);
}

std::shared_ptr<const ScenePlan> SceneLoader::PlanTree(std::unique_ptr<JsonTree> doc,
                                                       const std::string& file,
                                                       LevelReport& report, bool isTemplate) {
    auto plan = std::make_shared<ScenePlan>();
    plan->file = file;
    plan->doc = std::move(doc);
    plan->isTemplate = isTemplate;
    LevelReport own;
    Planner(*plan, *assets_, *settings_, own, checks_.get(), facts_).Run();
    report.Append(own);
    if (!own.ok()) return nullptr;
    plan->Seal();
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
            o = &world.CreateObject(std::string(p.name.view()), nullptr,
                                    &built[static_cast<size_t>(p.parent)]->transform());
        else if (parent)
            o = &world.CreateObject(std::string(p.name.view()), nullptr, parent);
        else
            o = &world.CreateObject(std::string(p.name.view()), &scene, nullptr);
        if (p.parent < 0) roots.push_back(o);
        if (!p.tag.empty()) o->SetTag(p.tag.view());
        o->SetLayer(p.layer);
        o->transform().SetLocalPositionAndRotation(p.position, p.rotation);
        o->transform().SetLocalScale(p.scale);
        if (!p.active) o->SetActive(false);
        for (const PlannedComponent& c : plan.ComponentsOf(p)) {
            Component& added = o->AddComponent(*c.type);
            if (!c.enabled) added.SetEnabled(false);
        }
        built[static_cast<size_t>(i)] = o;
    }
    Writer w(plan, *assets_, built, &world);
    for (int i : plan.buildOrder) {
        const PlannedObject& p = plan.objects[static_cast<size_t>(i)];
        SceneObject* o = built[static_cast<size_t>(i)];
        const auto components = plan.ComponentsOf(p);
        for (size_t k = 0; k < components.size(); ++k)
            w.Component(p.name.view(), components[k], *o->components()[k]);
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

bool ReadStruct(const StructInfo& info, const JsonNode& doc, void* dst, AssetStore& assets,
                const std::string& file, LevelReport& report,
                const std::vector<std::string>& skip) {
    if (!doc.is_object()) {
        report.Add(file, "", Concat("expected an object with the fields of ", info.name, Got(doc)));
        return false;
    }
    // An empty plan: the walker then finds no object for a reference, which is the message a
    // file outside any scene naming a scene object should get.
    ScenePlan plan;
    plan.file = file;
    LevelReport own;
    Walker check(plan, assets, &own);
    check.SetSettings(assets.settings());
    // Field by field, so that the sound ones are written even when another is not: callers
    // check what they read against more than the registry knows (files on disk, say), and
    // report those problems beside these.
    std::vector<FieldRecipe> sound;
    const Path root("");
    for (const auto& [key, v] : doc.items()) {
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        const Path fp(root, key);
        const FieldInfo* field = info.FindField(key);
        if (!field) {
            check.Error(fp, Unknown("field", key, FieldNames(info.fields), true,
                                    Concat(" of ", info.name)));
            continue;
        }
        if (field->hidden) {
            check.Error(fp, Concat("field \"", key, "\" of ", info.name,
                                   " is run-time state and cannot be set from level data"));
            continue;
        }
        const size_t before = own.errors().size();
        FieldRecipe r;
        r.field = field;
        check.Field(*field, v, &r.value, fp);
        if (own.errors().size() == before) sound.push_back(r);
    }
    report.Append(own);
    const auto first = static_cast<uint32_t>(plan.fields.size());
    plan.fields.insert(plan.fields.end(), sound.begin(), sound.end());
    const std::vector<SceneObject*> none;
    Writer(plan, assets, none, nullptr).Fields(first, static_cast<uint32_t>(sound.size()), dst);
    return own.ok();
}

bool ReadFieldValue(const FieldInfo& field, const JsonNode& value, void* owner,
                    AssetStore& assets, const std::string& file, const std::string& pointer,
                    LevelReport& report) {
    ScenePlan plan;
    plan.file = file;
    LevelReport own;
    Walker check(plan, assets, &own);
    check.SetSettings(assets.settings());
    FieldRecipe r;
    r.field = &field;
    check.Field(field, value, &r.value, Path(pointer));
    report.Append(own);
    if (!own.ok()) return false;
    plan.fields.push_back(r);
    const std::vector<SceneObject*> none;
    Writer(plan, assets, none, nullptr).Fields(0, 1, owner);
    return true;
}

}  // namespace waymark

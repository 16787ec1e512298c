/*
 * Defines how each kind of field value is printed, described, passed as an argument and corrected
 * after a copy. Every kind is a record of optional callbacks in one table indexed by ValueKind,
 * and the public functions look up the record and call it. Lists and structs call back into those
 * functions for their elements and fields, so nested values need no code of their own. A second
 * table maps argument kinds to the value kinds that carry them. The table is created on first use
 * and can grow through RegisterValueKind.
 */
#include "waymark/reflect/ValueKinds.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "waymark/core/Asset.h"
#include "waymark/core/Component.h"
#include "waymark/core/Log.h"
#include "waymark/core/SceneObject.h"
#include "waymark/events/EventList.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark {

namespace {

// Without a precision, to_chars writes the shortest text that reads back as the same float, so
// 0.1f gives 0.1 and not a long tail of digits.
std::string Number(float f) {
    if (f == 0.f) return "0";  // also -0
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, end) : "?";
}

std::string Numbers(std::initializer_list<float> values) {
    std::string s = "[";
    for (float v : values)
        s += (s.size() > 1 ? ", " : "") + Number(v);
    return s + "]";
}

// Only the quote and the backslash are escaped; other characters, line breaks included, pass
// through unchanged.
std::string Quoted(const std::string& text) {
    std::string s = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') s += '\\';
        s += c;
    }
    return s + "\"";
}

// The cast is unchecked: v must point to a T, which holds as long as the callback belongs to the
// kind in the TypeDesc.
template <class T>
const T& As(const void* v) {
    return *static_cast<const T*>(v);
}

// The map leads from originals to their copies. A reference to something that was copied along
// moves to the copy; one that points outside the copied set has no entry and keeps its target.
template <class T>
void RepointRef(Ref<T>& r, const CopyMap& map) {
    if (T* p = r.Get()) {
        auto it = map.find(p);
        if (it != map.end()) r = Ref<T>(static_cast<T*>(it->second));
    }
}

std::string IntArgText(const Arg& a) {
    return std::to_string(a.i);
}

// Words of a command line as arguments (ValueKindInfo::argFromWord).

bool ParseFloatWord(std::string_view s, float& out) {
    // strtod needs a terminated string, which a string_view does not promise.
    const std::string copy(s);
    char* end = nullptr;
    const double d = std::strtod(copy.c_str(), &end);
    // The whole word must be consumed, so 3x is refused, as are the words inf and nan, which
    // strtod itself would accept.
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(d)) return false;
    out = static_cast<float>(d);
    return true;
}

// The result ranks the fit: 0 means the word does not fit and out is untouched, 1 that it can be
// taken, 2 that it is the natural reading. The word true scores 2 here and 1 as a string; in
// quotes it fits only the string and name kinds.
int BoolWord(ArgKind, std::string_view w, bool quoted, Arg& out) {
    if (quoted || (w != "true" && w != "false")) return 0;
    out = Arg::Bool(w == "true");
    return 2;
}

int IntWord(ArgKind, std::string_view w, bool quoted, Arg& out) {
    if (quoted) return 0;
    // Parsed in 64 bits so that a number just beyond the 32-bit range is still read and then
    // caught by the range test.
    int64_t i = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), i);
    if (ec == std::errc() && p == w.data() + w.size() && i >= INT32_MIN && i <= INT32_MAX) {
        out = Arg::Int(static_cast<int32_t>(i));
        return 2;
    }
    // 3.0 is an integer written as a number; a float argument, if offered, fits it better.
    float f = 0.f;
    // The upper bound is exclusive because INT32_MAX has no exact float; the next float up is
    // 2147483648, which the cast could not hold. Words such as 1e3 and +3, which from_chars does
    // not take in full, also pass here with rank 1, while 2.5 gives 0.
    if (!ParseFloatWord(w, f) || f != std::floor(f) || f < -2147483648.f || f >= 2147483648.f)
        return 0;
    out = Arg::Int(static_cast<int32_t>(f));
    return 1;
}

int FloatWord(ArgKind, std::string_view w, bool quoted, Arg& out) {
    float f = 0.f;
    if (quoted || !ParseFloatWord(w, f)) return 0;
    out = Arg::Float(f);
    return 2;
}

// Accepts any word, quoted or not, but with the lower rank, so that 3 or true can go to a closer
// kind first.
int StringWord(ArgKind, std::string_view w, bool, Arg& out) {
    out = Arg::String(w);
    return 1;
}

// An object or an asset by its path, found when the call runs.
int NameWord(ArgKind kind, std::string_view w, bool, Arg& out) {
    out = Arg();
    out.kind = kind;
    out.s = SharedText(w);
    return 1;
}

ValueKindInfo Bool() {
    ValueKindInfo k;
    k.name = "bool";
    k.text = [](const TypeDesc&, const void* v) -> std::string {
        return As<bool>(v) ? "true" : "false";
    };
    k.arg = ArgKind::Bool;
    k.argText = [](const Arg& a) -> std::string { return a.b ? "true" : "false"; };
    k.argFromWord = &BoolWord;
    return k;
}

ValueKindInfo Int() {
    ValueKindInfo k;
    k.name = "int";
    k.text = [](const TypeDesc&, const void* v) { return std::to_string(As<int32_t>(v)); };
    k.arg = ArgKind::Int;
    k.argText = &IntArgText;
    k.argFromWord = &IntWord;
    return k;
}

ValueKindInfo Float() {
    ValueKindInfo k;
    k.name = "float";
    k.text = [](const TypeDesc&, const void* v) { return Number(As<float>(v)); };
    k.arg = ArgKind::Float;
    k.argText = [](const Arg& a) { return Concat(a.f); };
    k.argFromWord = &FloatWord;
    return k;
}

ValueKindInfo String() {
    ValueKindInfo k;
    k.name = "string";
    k.text = [](const TypeDesc&, const void* v) { return Quoted(As<std::string>(v)); };
    k.arg = ArgKind::String;
    k.argText = [](const Arg& a) { return Concat('"', a.s.str(), '"'); };
    k.argFromWord = &StringWord;
    return k;
}

// Sets no argument facets, as no row of kArgKinds is carried by a vector; the same holds for the
// rotation, colour, layer mask, list and struct kinds.
ValueKindInfo Vector2() {
    ValueKindInfo k;
    k.name = "vector2";
    k.text = [](const TypeDesc&, const void* v) {
        const Vec2& x = As<Vec2>(v);
        return Numbers({x.x, x.y});
    };
    return k;
}

ValueKindInfo Vector3() {
    ValueKindInfo k;
    k.name = "vector3";
    k.text = [](const TypeDesc&, const void* v) {
        const Vec3& x = As<Vec3>(v);
        return Numbers({x.x, x.y, x.z});
    };
    return k;
}

ValueKindInfo Rotation() {
    ValueKindInfo k;
    k.name = "rotation";
    k.text = [](const TypeDesc&, const void* v) {
        Vec3 e = math::EulerAngles(As<Quat>(v));
        // Conversion from a quaternion leaves tiny errors, and an angle just under 360 is the same
        // turn as 0. Both print as 0, so 0.00005 does not show up as noise in the text.
        for (int i = 0; i < 3; ++i)
            if (std::abs(e[i]) < 1e-4f || std::abs(e[i] - 360.f) < 1e-4f) e[i] = 0.f;
        return Numbers({e.x, e.y, e.z});
    };
    return k;
}

ValueKindInfo Colour() {
    ValueKindInfo k;
    k.name = "colour";
    k.text = [](const TypeDesc&, const void* v) {
        const Color& c = As<Color>(v);
        return Numbers({c.r, c.g, c.b, c.a});
    };
    return k;
}

ValueKindInfo Enum() {
    ValueKindInfo k;
    k.name = "enum";
    // Two entries Open and Closed with values 0 and 1 give "enum Open=0 Closed=1".
    k.describe = [](const TypeDesc& t) {
        std::string s = "enum";
        for (const auto& e : t.enumEntries)
            s += Concat(" ", e.name, "=", e.value);
        return s;
    };
    k.docs = [](const TypeDesc& t) {
        std::string s;
        // The first entry is tested before the last, so a single entry gets no separator. Entries
        // A, B and C are joined as A, B or C, each in backquotes.
        for (size_t i = 0; i < t.enumEntries.size(); ++i)
            s += Concat(i == 0                          ? ""
                        : i + 1 == t.enumEntries.size() ? " or "
                                                        : ", ",
                        "`", t.enumEntries[i].name, "`");
        return s;
    };
    // If two entries share a value the first name is printed; a value that matches no entry is
    // printed as a number instead of being lost.
    k.text = [](const TypeDesc& t, const void* v) {
        const int64_t value = t.enumGet(v);
        for (const auto& e : t.enumEntries)
            if (e.value == value) return Quoted(e.name);
        return std::to_string(value);
    };
    k.arg = ArgKind::Int;  // an entry sets an enumeration by its value
    k.argText = &IntArgText;
    return k;
}

ValueKindInfo LayerMaskKind() {
    ValueKindInfo k;
    k.name = "layer mask";
    k.text = [](const TypeDesc&, const void* v) { return std::to_string(As<LayerMask>(v).bits); };
    return k;
}

ValueKindInfo List() {
    ValueKindInfo k;
    k.name = "list";
    k.describe = [](const TypeDesc& t) { return Concat("list of ", DescribeType(*t.element)); };
    // listAt takes a mutable pointer, hence the cast; the list is only read here.
    k.text = [](const TypeDesc& t, const void* v) {
        const size_t n = t.listSize(v);
        std::string s = "[";
        for (size_t i = 0; i < n; ++i)
            s += (i ? ", " : "") + ValueText(*t.element, t.listAt(const_cast<void*>(v), i));
        return s + "]";
    };
    // The callback is looked up once for the element kind, so a list of plain numbers is not
    // walked at all. A list of lists works through the same recursion.
    k.repoint = [](const TypeDesc& t, void* value, const CopyMap& map) {
        if (auto repoint = KindInfo(t.element->kind).repoint)
            for (size_t i = 0, n = t.listSize(value); i < n; ++i)
                repoint(*t.element, t.listAt(value, i), map);
    };
    return k;
}

ValueKindInfo Struct() {
    ValueKindInfo k;
    k.name = "struct";
    k.describe = [](const TypeDesc& t) {
        const StructInfo* s = t.structInfo();
        return s ? s->name : std::string("unregistered struct");
    };
    // A field whose kind has no text, such as an event list, is left out together with its name.
    // The comma therefore depends on what has been written so far and not on the position of the
    // field.
    k.text = [](const TypeDesc& t, const void* v) {
        const StructInfo* info = t.structInfo ? t.structInfo() : nullptr;
        if (!info) return std::string();
        std::string s = "{";
        for (const auto& f : info->fields) {
            std::string value = ValueText(*f.type, f.address(const_cast<void*>(v)));
            if (value.empty()) continue;
            s += (s.size() > 1 ? ", " : "") + f.name + ": " + value;
        }
        return s + "}";
    };
    // Goes down into the fields, so references in nested structs are reached too. An unregistered
    // struct has no field list and stays as copied.
    k.repoint = [](const TypeDesc& t, void* value, const CopyMap& map) {
        if (const StructInfo* s = t.structInfo()) RepointCopiedFields(s->fields, value, map);
    };
    return k;
}

ValueKindInfo ObjectRef() {
    ValueKindInfo k;
    k.name = "object";
    // Says only whether the reference leads to an object; the name appears in argText.
    k.text = [](const TypeDesc&, const void* v) -> std::string {
        return As<Ref<SceneObject>>(v).Get() ? "set" : "none";
    };
    k.repoint = [](const TypeDesc&, void* value, const CopyMap& map) {
        RepointRef(*static_cast<Ref<SceneObject>*>(value), map);
    };
    k.arg = ArgKind::Object;
    k.argText = [](const Arg& a) {
        SceneObject* o = a.object.Get();
        return o ? o->name() : std::string("(none)");
    };
    k.argFromWord = &NameWord;
    return k;
}

ValueKindInfo ComponentRef() {
    ValueKindInfo k;
    k.name = "component";
    // The lookup finalizes the registry if that has not happened yet. A component class that was
    // never declared shows as a question mark.
    k.describe = [](const TypeDesc& t) {
        const TypeInfo* c = TypeRegistry::Get().Find(*t.componentType);
        return Concat("component ", c ? c->name : "?");
    };
    k.text = [](const TypeDesc& t, const void* v) -> std::string {
        return t.getComponent(v) ? "set" : "none";
    };
    // Does the same as RepointRef, but through the callbacks of the TypeDesc, because the
    // component class behind the reference is not known here.
    k.repoint = [](const TypeDesc& t, void* value, const CopyMap& map) {
        if (Component* c = t.getComponent(value)) {
            auto it = map.find(c);
            if (it != map.end()) t.setComponent(value, static_cast<Component*>(it->second));
        }
    };
    return k;
}

// Sets no repoint, so a copied field goes on using the same asset as the original.
ValueKindInfo AssetRef() {
    ValueKindInfo k;
    k.name = "asset";
    k.describe = [](const TypeDesc& t) { return Concat("asset ", t.assetKind); };
    k.text = [](const TypeDesc& t, const void* v) -> std::string {
        return t.getAsset(v) ? "set" : "none";
    };
    // Material, SoundClip and AnimationClip arguments are assets; which one, the argument says.
    k.argText = [](const Arg& a) { return a.asset ? a.asset->name() : std::string("(none)"); };
    k.argFromWord = &NameWord;
    return k;
}

ValueKindInfo EventListKind() {
    ValueKindInfo k;
    k.name = "event list";
    // Besides the owner, each entry can hold two references, its target and an object argument.
    // The argument is touched only when its kind says that it is an object.
    k.repoint = [](const TypeDesc&, void* value, const CopyMap& map) {
        auto* list = static_cast<EventList*>(value);
        // The copy's list is the copy's, in traces and messages too.
        if (const Component* owner = list->owner())
            if (auto it = map.find(owner); it != map.end())
                list->Reown(static_cast<Component*>(it->second));
        for (EventEntry& e : list->entries()) {
            RepointRef(e.target, map);
            if (e.arg.kind == ArgKind::Object) RepointRef(e.arg.object, map);
        }
    };
    return k;
}

constexpr size_t kMaxValueKinds = 64;

// A fixed array, so that references returned by KindInfo stay valid when more kinds are
// registered; a growing vector would move them.
struct KindTable {
    std::array<ValueKindInfo, kMaxValueKinds> entries;
    size_t count = 0;
};

// In the order of ValueKind.
KindTable& Table() {
    static KindTable table = [] {
        KindTable t;
        for (ValueKindInfo k : {Bool(), Int(), Float(), String(), Vector2(), Vector3(), Rotation(),
                                Colour(), Enum(), LayerMaskKind(), List(), Struct(), ObjectRef(),
                                ComponentRef(), AssetRef(), EventListKind()})
            t.entries[t.count++] = k;
        WAYMARK_ASSERT(t.count == kBuiltinValueKinds, "one entry per built-in value kind");
        return t;
    }();
    return table;
}

// The argument kinds, each carried by a value kind (the asset ones name their asset kind).
struct ArgKindRow {
    ArgKind kind;
    ValueKind value;
    const char* assetKind;
};
constexpr ArgKindRow kArgKinds[] = {
    {ArgKind::None, ValueKind::Bool, ""},  // carries nothing: see ValueKindOfArg
    {ArgKind::Bool, ValueKind::Bool, ""},
    {ArgKind::Int, ValueKind::Int, ""},
    {ArgKind::Float, ValueKind::Float, ""},
    {ArgKind::String, ValueKind::String, ""},
    {ArgKind::Object, ValueKind::ObjectRef, ""},
    {ArgKind::Material, ValueKind::AssetRef, "material"},
    {ArgKind::SoundClip, ValueKind::AssetRef, "sound clip"},
    {ArgKind::AnimationClip, ValueKind::AssetRef, "animation clip"},
};
constexpr ArgKind kAllArgKinds[] = {ArgKind::None,     ArgKind::Bool,      ArgKind::Int,
                                    ArgKind::Float,    ArgKind::String,    ArgKind::Object,
                                    ArgKind::Material, ArgKind::SoundClip, ArgKind::AnimationClip};

// The kind is the row number, so rows must follow the order of ArgKind; the assertion catches one
// out of place. A value past the end gives null.
const ArgKindRow* RowOf(ArgKind kind) {
    const auto i = static_cast<size_t>(kind);
    if (i >= std::size(kArgKinds)) return nullptr;
    WAYMARK_ASSERT(kArgKinds[i].kind == kind, "argument kinds are listed in their order");
    return &kArgKinds[i];
}

}  // namespace

const ValueKindInfo& KindInfo(ValueKind kind) {
    KindTable& t = Table();
    const auto i = static_cast<size_t>(kind);
    WAYMARK_ASSERT(i < t.count, "value kind is not registered");
    return t.entries[i];
}

// The new kind is the next free position, so the first one registered gets the value
// kBuiltinValueKinds. Built-in kinds do not pass through these checks.
ValueKind RegisterValueKind(const ValueKindInfo& info) {
    KindTable& t = Table();
    WAYMARK_ASSERT(t.count < kMaxValueKinds, "too many value kinds");
    // What level data and the schema need of every kind; an argument needs its three facets.
    WAYMARK_ASSERT(info.read && info.write && info.schema,
                   "a value kind needs read, write, schema");
    WAYMARK_ASSERT(info.arg == ArgKind::None || (info.argText && info.fromArg && info.argOf),
                   "a kind that an argument carries needs argText, fromArg and argOf");
    t.entries[t.count] = info;
    return static_cast<ValueKind>(t.count++);
}

// The functions above leave facets such as read, write and schema unset; writing through this
// reference fills them in. It refuses kinds added by RegisterValueKind.
ValueKindInfo& BuiltinKindEntry(ValueKind kind) {
    WAYMARK_ASSERT(static_cast<size_t>(kind) < kBuiltinValueKinds, "not a built-in value kind");
    return Table().entries[static_cast<size_t>(kind)];
}

// None has a row only to keep the positions right, so it is turned away here in spite of its Bool
// entry. On false, out is not written.
bool ValueKindOfArg(ArgKind kind, ValueKind& out) {
    const ArgKindRow* row = RowOf(kind);
    if (!row || kind == ArgKind::None) return false;
    out = row->value;
    return true;
}

const char* AssetKindOfArgKind(ArgKind kind) {
    const ArgKindRow* row = RowOf(kind);
    return row ? row->assetKind : "";
}

std::span<const ArgKind> AllArgKinds() {
    return kAllArgKinds;
}

const char* ValueKindName(ValueKind kind) {
    return KindInfo(kind).name;
}

std::string ValueText(const TypeDesc& t, const void* v) {
    auto text = KindInfo(t.kind).text;
    return text ? text(t, v) : std::string();
}

std::string DescribeType(const TypeDesc& t) {
    const ValueKindInfo& k = KindInfo(t.kind);
    return k.describe ? k.describe(t) : std::string(k.name);
}

// The asset kind goes first, so a SoundClip reads "sound clip" and not just "asset".
const char* ArgKindName(ArgKind kind) {
    if (kind == ArgKind::None) return "none";
    const ArgKindRow* row = RowOf(kind);
    if (!row) return "?";
    return *row->assetKind ? row->assetKind : KindInfo(row->value).name;
}

// Calls argText without a test: every value kind named in kArgKinds must set it.
std::string Arg::ToString() const {
    ValueKind v;
    if (!ValueKindOfArg(kind, v)) return "";
    return KindInfo(v).argText(*this);
}

// Here owner is the copy, not the original. Call this once the map holds everything that was
// copied, since a target missing from it keeps pointing at the original.
void RepointCopiedFields(const std::vector<FieldInfo>& fields, void* owner, const CopyMap& map) {
    for (const FieldInfo& f : fields)
        if (auto repoint = KindInfo(f.type->kind).repoint) repoint(*f.type, f.address(owner), map);
}

}  // namespace waymark

/*
 * Defines, for each built-in kind of field value, how it is checked, stored, written and
 * described. A value goes from JSON through `read` into a ValueRecipe, and from there through
 * `write` into the memory of the field; event arguments take a similar path through `readArg`, an
 * ArgRecipe and `makeArg`. The other functions produce JSON Schema, default values and random
 * samples. A function per kind fills its entry in a shared table, which LevelKind sets up on first
 * use, and List and Struct come back to the table or to the checker and writer for what they
 * contain. A null `out` in `read` means that the value is only checked.
 */
#include "LevelKinds.h"

#include <cstring>
#include <limits>
#include <mutex>

#include "LoaderCommon.h"
#include "ScenePlan.h"
#include "SceneWriter.h"
#include "ValueChecker.h"
#include "waymark/core/Component.h"
#include "waymark/core/SceneObject.h"
#include "waymark/level/AssetStore.h"
#include "waymark/level/SampleValue.h"

namespace waymark::loader {

namespace {

// ---------------------------------------------------------------------------------------------
// Facets shared by several kinds

// A number against the field's bounds ("an integer " or "a number " before the bounds).
template <const char* kWhat>
void NumberLimit(const FieldRange& r, const TypeDesc&, const JsonNode& v, const Path& at,
                 ValueChecker& c) {
    // The value must have passed `read` first, since get_double is called with no test of the
    // type.
    if (!r.Holds(v.get_double()))
        c.Error(at, Concat("out of range: expected ", kWhat, r.Text(), Got(v)));
}
// A string literal cannot be a template argument, so the texts are named arrays.
constexpr char kAnInteger[] = "an integer ";
constexpr char kANumber[] = "a number ";

// Each number of a vector against the field's bounds.
void VectorLimit(const FieldRange& r, const TypeDesc&, const JsonNode& v, const Path& at,
                 ValueChecker& c) {
    // Each number is reported at its own index: with a maximum of 5, [1, 9, 9] gives two errors,
    // at 1 and 2.
    for (size_t i = 0; i < v.size(); ++i)
        if (!r.Holds(v[i].get_double()))
            c.Error(Path(at, i),
                    Concat("out of range: expected each number ", r.Text(), Got(v[i])));
}

template <size_t N>
void VectorLimitSchema(const FieldRange& r, const TypeDesc&, Json& s) {
    // Replaces the reference to the shared vector definition with a schema written out in place,
    // because the bounds belong to one field and must not reach others that use the definition.
    s = NumberArraySchema(N);
    SchemaBounds(r, s["items"]);
}

void BoundsSchema(const FieldRange& r, const TypeDesc&, Json& s) {
    SchemaBounds(r, s);
}

template <size_t N, class V>
void ReadVector(const JsonNode& v, ValueRecipe* out, const Path& at, ValueChecker& c,
                const char* expected) {
    // The numbers go into a local array first, so a failed read leaves the recipe as it was.
    float f[N];
    if (!ReadVec(v, f, N)) return c.VectorError(v, {N}, at, Concat(expected, Got(v)));
    if (out) std::copy(f, f + N, out->f);
}

template <const char* kName>
Json RefSchema(const TypeDesc&) {
    // The name is a template argument rather than a capture, so each instance is a plain function
    // whose address can be stored in the table.
    return SchemaRef(kName);
}
// These names become the last part of a "#/definitions/" reference, so the schema has to define
// each under exactly this spelling.
constexpr char kVector2[] = "vector2";
constexpr char kVector3[] = "vector3";
constexpr char kRotation[] = "rotation";
constexpr char kColour[] = "colour";
constexpr char kLayerMask[] = "layerMask";
constexpr char kOptionalReference[] = "optionalReference";
constexpr char kEventList[] = "eventList";

// No check is made: T must be the type that really lies at `v`.
template <class T>
const T& As(const void* v) {
    return *static_cast<const T*>(v);
}

// ---------------------------------------------------------------------------------------------
// The kinds

void Bool(ValueKindInfo& k) {
    k.read = [](const TypeDesc&, const JsonNode& v, ValueRecipe* out, const Path& at,
                ValueChecker& c) {
        if (!v.is_boolean()) return c.Error(at, Concat("expected a bool", Got(v)));
        // A bool shares the `number` slot with other kinds; `write` and `argOf` turn it back by
        // comparing with 0.
        if (out) out->number = v.get_bool();
    };
    k.readArg = [](ArgKind kind, const JsonNode& a, const Path& at, ArgRecipe& out,
                   ValueChecker& c) {
        if (!a.is_boolean()) return c.WrongArgument(kind, a, at);
        out.b = a.get_bool();
        return true;
    };
    // Turns a value that `read` has already accepted into an argument, without going back to the
    // JSON.
    k.argOf = [](const ValueRecipe& v, ArgRecipe& out) { out.b = v.number != 0; };
    k.write = [](const TypeDesc&, const ValueRecipe& r, void* dst, SceneWriter&) {
        *static_cast<bool*>(dst) = r.number != 0;
    };
    k.makeArg = [](const ArgRecipe& a, SceneWriter&) { return Arg::Bool(a.b); };
    k.schema = [](const TypeDesc&) -> Json { return {{"type", "boolean"}}; };
    k.schemaDefault = [](const TypeDesc&, const void* v) -> Json { return As<bool>(v); };
    k.sample = [](const TypeDesc&, ValueSource& s) -> Json { return s.Bool(); };
}

void Int(ValueKindInfo& k) {
    k.read = [](const TypeDesc&, const JsonNode& v, ValueRecipe* out, const Path& at,
                ValueChecker& c) {
        int32_t i = 0;
        // Asked before ReadInt32, so that 3000000000 is told the allowed range instead of
        // "expected a 32-bit integer".
        if (IntOutOfRange(v))
            return c.Error(at, Concat("out of range: expected an integer from -2147483648 "
                                      "to 2147483647",
                                      Got(v)));
        if (!ReadInt32(v, i)) return c.Error(at, Concat("expected a 32-bit integer", Got(v)));
        if (out) out->number = i;
    };
    k.limit = &NumberLimit<kAnInteger>;
    // Lets a list of integers pass its own bounds on to its elements: a list field limited to 0 to
    // 10 reports the 12 in [3, 12] at index 1. Float sets it too; the vector kinds have a limit
    // but do not set it.
    k.boundedElements = true;
    k.readArg = [](ArgKind kind, const JsonNode& a, const Path& at, ArgRecipe& out,
                   ValueChecker& c) {
        if (!ReadInt32(a, out.i)) return c.WrongArgument(kind, a, at);
        return true;
    };
    k.argOf = [](const ValueRecipe& v, ArgRecipe& out) { out.i = static_cast<int32_t>(v.number); };
    k.write = [](const TypeDesc&, const ValueRecipe& r, void* dst, SceneWriter&) {
        *static_cast<int32_t*>(dst) = static_cast<int32_t>(r.number);
    };
    k.makeArg = [](const ArgRecipe& a, SceneWriter&) { return Arg::Int(a.i); };
    k.schema = [](const TypeDesc&) -> Json {
        return {{"type", "integer"},
                {"minimum", std::numeric_limits<int32_t>::min()},
                {"maximum", std::numeric_limits<int32_t>::max()}};
    };
    // Works on the result of `schema`: a field's own minimum replaces the 32-bit one because the
    // key is the same, while an exclusive bound is added beside it under its own key.
    k.limitSchema = &BoundsSchema;
    k.schemaDefault = [](const TypeDesc&, const void* v) -> Json { return As<int32_t>(v); };
    k.sample = [](const TypeDesc&, ValueSource& s) -> Json { return s.Int(); };
}

void Float(ValueKindInfo& k) {
    k.read = [](const TypeDesc&, const JsonNode& v, ValueRecipe* out, const Path& at,
                ValueChecker& c) {
        float f = 0.f;
        // Has to come before ReadFloat, so that a number outside the float range gets its own
        // message and not "expected a number".
        if (FloatOutOfRange(v)) return c.Error(at, FloatRangeMessage(v));
        if (!ReadFloat(v, f)) return c.Error(at, Concat("expected a number", Got(v)));
        // A float is kept in f[0] and not in `number`, so `argOf` and `write` have to read it from
        // there.
        if (out) out->f[0] = f;
    };
    k.limit = &NumberLimit<kANumber>;
    k.boundedElements = true;
    k.readArg = [](ArgKind kind, const JsonNode& a, const Path& at, ArgRecipe& out,
                   ValueChecker& c) {
        if (!ReadFloat(a, out.f)) return c.WrongArgument(kind, a, at);
        return true;
    };
    k.argOf = [](const ValueRecipe& v, ArgRecipe& out) { out.f = v.f[0]; };
    k.write = [](const TypeDesc&, const ValueRecipe& r, void* dst, SceneWriter&) {
        *static_cast<float*>(dst) = r.f[0];
    };
    k.makeArg = [](const ArgRecipe& a, SceneWriter&) { return Arg::Float(a.f); };
    k.schema = [](const TypeDesc&) -> Json { return {{"type", "number"}}; };
    k.limitSchema = &BoundsSchema;
    k.schemaDefault = [](const TypeDesc&, const void* v) -> Json { return As<float>(v); };
    k.sample = [](const TypeDesc&, ValueSource& s) -> Json { return s.Number(true); };
}

void String(ValueKindInfo& k) {
    k.read = [](const TypeDesc&, const JsonNode& v, ValueRecipe* out, const Path& at,
                ValueChecker& c) {
        if (!v.is_string()) return c.Error(at, Concat("expected a string", Got(v)));
        // The characters go into the plan's text store and the recipe holds only what Intern
        // returns; `write` and `makeArg` get them back through view().
        if (out) out->text = c.plan().text.Intern(v.str());
    };
    k.limit = [](const FieldRange& r, const TypeDesc&, const JsonNode& v, const Path& at,
                 ValueChecker& c) {
        // Emptiness is the only limit on a text; numeric bounds are not looked at.
        if (r.nonEmpty && v.str().empty()) c.Error(at, "expected a text that is not empty");
    };
    k.readArg = [](ArgKind kind, const JsonNode& a, const Path& at, ArgRecipe& out,
                   ValueChecker& c) {
        if (!a.is_string()) return c.WrongArgument(kind, a, at);
        out.text = c.plan().text.Intern(a.str());
        return true;
    };
    k.argOf = [](const ValueRecipe& v, ArgRecipe& out) { out.text = v.text; };
    // Assigning to the std::string copies the characters, so the field does not depend on the plan
    // afterwards.
    k.write = [](const TypeDesc&, const ValueRecipe& r, void* dst, SceneWriter&) {
        *static_cast<std::string*>(dst) = r.text.view();
    };
    k.makeArg = [](const ArgRecipe& a, SceneWriter&) { return Arg::String(a.text.view()); };
    k.schema = [](const TypeDesc&) -> Json { return {{"type", "string"}}; };
    k.limitSchema = [](const FieldRange& r, const TypeDesc&, Json& s) {
        if (r.nonEmpty) s["minLength"] = 1;
    };
    k.schemaDefault = [](const TypeDesc&, const void* v) -> Json { return As<std::string>(v); };
    k.sample = [](const TypeDesc&, ValueSource& s) -> Json { return s.Text(); };
}

void Vector2(ValueKindInfo& k) {
    k.read = [](const TypeDesc&, const JsonNode& v, ValueRecipe* out, const Path& at,
                ValueChecker& c) {
        // Uses the first two floats of the recipe's `f` and leaves the others alone; `write` must
        // read the same two.
        ReadVector<2, Vec2>(v, out, at, c, "expected a vector2 ([x, y])");
    };
    k.limit = &VectorLimit;
    k.write = [](const TypeDesc&, const ValueRecipe& r, void* dst, SceneWriter&) {
        *static_cast<Vec2*>(dst) = Vec2(r.f[0], r.f[1]);
    };
    k.schema = &RefSchema<kVector2>;
    // The 2 must agree with the count in `read`, as it fixes the array length in the schema of a
    // bounded field.
    k.limitSchema = &VectorLimitSchema<2>;
    k.schemaDefault = [](const TypeDesc&, const void* v) -> Json {
        const Vec2& x = As<Vec2>(v);
        return Json::array({x.x, x.y});
    };
    k.sample = [](const TypeDesc&, ValueSource& s) -> Json {
        return Json::array({s.Number(false), s.Number(false)});
    };
}

void Vector3(ValueKindInfo& k) {
    k.read = [](const TypeDesc&, const JsonNode& v, ValueRecipe* out, const Path& at,
                ValueChecker& c) {
        // The same scheme as Vector2 with three floats.
        ReadVector<3, Vec3>(v, out, at, c, "expected a vector3 ([x, y, z])");
    };
    k.limit = &VectorLimit;
    k.write = [](const TypeDesc&, const ValueRecipe& r, void* dst, SceneWriter&) {
        *static_cast<Vec3*>(dst) = Vec3(r.f[0], r.f[1], r.f[2]);
    };
    k.schema = &RefSchema<kVector3>;
    k.limitSchema = &VectorLimitSchema<3>;
    k.schemaDefault = [](const TypeDesc&, const void* v) -> Json {
        const Vec3& x = As<Vec3>(v);
        return Json::array({x.x, x.y, x.z});
    };
    k.sample = [](const TypeDesc&, ValueSource& s) -> Json {
        return Json::array({s.Number(false), s.Number(false), s.Number(false)});
    };
}

void Rotation(ValueKindInfo& k) {
    k.read = [](const TypeDesc&, const JsonNode& v, ValueRecipe* out, const Path& at,
                ValueChecker& c) {
        float f[3];
        if (!ReadVec(v, f, 3))
            return c.VectorError(v, {3}, at,
                                 Concat("expected a rotation as Euler angles in degrees "
                                        "([x, y, z])",
                                        Got(v)));
        if (out) {
            // Degrees are turned into a quaternion once, at reading, so that `write` is a plain
            // copy and can be repeated without doing the conversion again.
            const Quat q = math::Euler(Vec3(f[0], f[1], f[2]));
            // The copies here and in `write` move sizeof(Quat) bytes, so the recipe's float array
            // must be exactly that large; a change to either type stops the build here.
            static_assert(sizeof(Quat) == sizeof(out->f));
            std::memcpy(out->f, &q, sizeof(Quat));
        }
    };
    k.write = [](const TypeDesc&, const ValueRecipe& r, void* dst, SceneWriter&) {
        std::memcpy(dst, r.f, sizeof(Quat));
    };
    k.schema = &RefSchema<kRotation>;
    k.schemaDefault = [](const TypeDesc&, const void* v) -> Json {
        // The default is turned back into the angles an author would type. The way through a
        // quaternion leaves small rounding errors, so an angle within 0.0001 of 0 or of 360 is
        // shown as 0: 359.99995 becomes 0, and an unrotated default reads [0, 0, 0].
        Vec3 e = math::EulerAngles(As<Quat>(v));
        for (int i = 0; i < 3; ++i)
            if (std::abs(e[i]) < 1e-4f || std::abs(e[i] - 360.f) < 1e-4f) e[i] = 0.f;
        return Json::array({e.x, e.y, e.z});
    };
    k.sample = [](const TypeDesc&, ValueSource& s) -> Json {
        return Json::array({s.Number(false), s.Number(false), s.Number(false)});
    };
}

void Colour(ValueKindInfo& k) {
    k.read = [](const TypeDesc&, const JsonNode& v, ValueRecipe* out, const Path& at,
                ValueChecker& c) {
        Color col;
        if (!ReadColor(v, col))
            return c.VectorError(v, {3, 4}, at,
                                 Concat("expected a colour ([r, g, b], [r, g, b, a] from 0 to "
                                        "1, or \"#RRGGBB\" / \"#RRGGBBAA\")",
                                        Got(v)));
        if (out) {
            // As for rotations, the four channels are copied as bytes in both directions, so the
            // sizes have to match.
            static_assert(sizeof(Color) == sizeof(out->f));
            std::memcpy(out->f, &col, sizeof(Color));
        }
    };
    k.write = [](const TypeDesc&, const ValueRecipe& r, void* dst, SceneWriter&) {
        std::memcpy(dst, r.f, sizeof(Color));
    };
    k.schema = &RefSchema<kColour>;
    k.schemaDefault = [](const TypeDesc&, const void* v) -> Json {
        const Color& c = As<Color>(v);
        // Defaults have one form, four numbers with alpha, although `read` also takes three
        // numbers or a hex text.
        return Json::array({c.r, c.g, c.b, c.a});
    };
    k.sample = [](const TypeDesc&, ValueSource& s) -> Json {
        return Json::array({s.Unit(), s.Unit(), s.Unit(), s.Unit()});
    };
}

void Enum(ValueKindInfo& k) {
    k.read = [](const TypeDesc& t, const JsonNode& v, ValueRecipe* out, const Path& at,
                ValueChecker& c) {
        if (v.is_string()) {
            const std::string_view s = v.str();
            // The names must match exactly, including case. The list of names for the messages is
            // built only after this search has failed.
            for (const auto& e : t.enumEntries)
                if (s == e.name) {
                    if (out) out->number = e.value;
                    return;
                }
        }
        std::vector<std::string> names;
        for (const auto& e : t.enumEntries)
            names.push_back(e.name);
        // Something that is not a text, such as 3, gets the full list of names; an unknown text is
        // quoted back together with the names.
        if (!v.is_string()) return c.Error(at, Concat("expected one of ", Join(names), Got(v)));
        return c.Error(at, Unknown("value", v.str(), names));
    };
    // An enum travels as an argument in the same integer slot that Int uses.
    k.argOf = [](const ValueRecipe& v, ArgRecipe& out) { out.i = static_cast<int32_t>(v.number); };
    k.write = [](const TypeDesc& t, const ValueRecipe& r, void* dst, SceneWriter&) {
        // Only the type description knows the real enum type behind `dst`, so it does the store;
        // `schemaDefault` reads through enumGet for the same reason.
        t.enumSet(dst, r.number);
    };
    k.schema = [](const TypeDesc& t) -> Json {
        Json names = Json::array();
        for (const auto& e : t.enumEntries)
            names.push_back(e.name);
        return {{"enum", names}};
    };
    k.schemaDefault = [](const TypeDesc& t, const void* v) -> Json {
        const int64_t value = t.enumGet(v);
        // If two names share a value, the first entry wins. A value with no entry gives null.
        for (const auto& e : t.enumEntries)
            if (e.value == value) return e.name;
        return nullptr;
    };
    k.sample = [](const TypeDesc& t, ValueSource& s) -> Json {
        // Without entries there is nothing to pick from, and indexing the empty list would be out
        // of bounds.
        if (t.enumEntries.empty()) return 0;
        return t.enumEntries[s.Pick(t.enumEntries.size())].name;
    };
}

void LayerMaskKind(ValueKindInfo& k) {
    // The checker parses the mask; `write` expects it to leave the bits in `number`.
    k.read = [](const TypeDesc&, const JsonNode& v, ValueRecipe* out, const Path& at,
                ValueChecker& c) { c.LayerMaskValue(v, out, at); };
    k.write = [](const TypeDesc&, const ValueRecipe& r, void* dst, SceneWriter&) {
        static_cast<LayerMask*>(dst)->bits = static_cast<uint32_t>(r.number);
    };
    k.schema = &RefSchema<kLayerMask>;
    // The default is given as the raw bits, not as layer names.
    k.schemaDefault = [](const TypeDesc&, const void* v) -> Json { return As<LayerMask>(v).bits; };
    k.sample = [](const TypeDesc&, ValueSource& s) -> Json { return s.Bits(); };
}

void List(ValueKindInfo& k) {
    k.read = [](const TypeDesc& t, const JsonNode& v, ValueRecipe* out, const Path& at,
                ValueChecker& c) {
        if (!v.is_array()) return c.Error(at, Concat("expected a list (an array)", Got(v)));
        // The elements are collected here and added to the plan only at the end, because reading a
        // nested list appends its own values to plan.values in the meantime. For [[1, 2], [3]] and
        // an empty plan, the inner runs start at 0 and 2 and the outer run starts at 3 with a
        // count of 2. Appending directly would mix the runs, and a run must be contiguous. When
        // only checking, the vector stays empty and the elements get a null recipe.
        std::vector<ValueRecipe> elements(out ? v.size() : 0);
        for (size_t i = 0; i < v.size(); ++i)
            c.Value(*t.element, v[i], out ? &elements[i] : nullptr, Path(at, i));
        if (out) {
            ScenePlan& plan = c.plan();
            // Taken after the loop, since the nested values have moved the end of plan.values by
            // then.
            out->run.first = static_cast<uint32_t>(plan.values.size());
            out->run.count = static_cast<uint32_t>(elements.size());
            plan.values.insert(plan.values.end(), elements.begin(), elements.end());
        }
    };
    k.limit = [](const FieldRange& r, const TypeDesc& t, const JsonNode& v, const Path& at,
                 ValueChecker& c) {
        // On a list, nonEmpty is about the number of elements, not about their content.
        if (r.nonEmpty && v.size() == 0) c.Error(at, "expected a list of at least one value");
        const ValueKindInfo& element = LevelKind(t.element->kind);
        // Bounds on a list field mean bounds on each element, and are applied only where the
        // element kind has asked for it with boundedElements.
        if (r.HasBounds() && element.boundedElements)
            for (size_t i = 0; i < v.size(); ++i)
                element.limit(r, *t.element, v[i], Path(at, i), c);
    };
    k.write = [](const TypeDesc& t, const ValueRecipe& r, void* dst, SceneWriter& w) {
        // Resized before the loop, because listAt needs the elements to exist and a later resize
        // could move those already written.
        t.listResize(dst, r.run.count);
        for (uint32_t i = 0; i < r.run.count; ++i)
            w.Value(*t.element, w.plan().values[r.run.first + i], t.listAt(dst, i));
    };
    k.schema = [](const TypeDesc& t) -> Json {
        return {{"type", "array"}, {"items", LevelKind(t.element->kind).schema(*t.element)}};
    };
    k.limitSchema = [](const FieldRange& r, const TypeDesc& t, Json& s) {
        if (r.nonEmpty) s["minItems"] = 1;
        const ValueKindInfo& element = LevelKind(t.element->kind);
        // Narrows the "items" part that `schema` has put there, so `schema` must have filled `s`
        // first.
        if (element.boundedElements) element.limitSchema(r, *t.element, s["items"]);
    };
    k.sample = [](const TypeDesc& t, ValueSource& s) -> Json {
        Json list = Json::array();
        // CanNest is what ends the recursion for types that contain themselves; past that point
        // the sample is an empty list.
        if (!t.element || !s.CanNest()) return list;
        for (size_t i = 0, n = s.Pick(4); i < n; ++i) {
            Json v = s.Nested(*t.element);
            // A null sample is left out, so the list may be shorter than `n`.
            if (!v.is_null()) list.push_back(std::move(v));
        }
        return list;
    };
}

void Struct(ValueKindInfo& k) {
    k.read = [](const TypeDesc& t, const JsonNode& v, ValueRecipe* out, const Path& at,
                ValueChecker& c) {
        // A missing lookup function and a lookup that finds nothing are treated alike, here and in
        // `schema` and `sample`.
        const StructInfo* s = t.structInfo ? t.structInfo() : nullptr;
        if (!s) return c.Error(at, "this field's value type is not registered");
        std::vector<FieldRecipe> fields;
        // A struct with a shorthand field may be written as just the value of that field: if the
        // shorthand is "amount", 5 reads like {"amount": 5}. An object is always taken as the full
        // form, so a shorthand field whose own value is an object cannot be written short. A
        // shorthand that names no field falls through to the error below.
        if (!v.is_object() && !s->shorthand.empty()) {
            if (const FieldInfo* f = s->FindField(s->shorthand)) {
                FieldRecipe r;
                r.field = f;
                // The document has no key for this field here, so the path is made with LabelOnly
                // instead of as an ordinary child.
                c.Field(*f, v, out ? &r.value : nullptr, Path::LabelOnly(at, f->name));
                fields.push_back(r);
                return c.Keep(fields, out);
            }
        }
        if (!v.is_object())
            return c.Error(at, Concat("expected an object with the fields of ", s->name, Got(v)));
        // Fields are gathered in a local vector and handed to Keep afterwards, as List does with
        // its elements, since reading a field can itself add to the plan.
        c.Fields(s->fields, s->name, v, out ? &fields : nullptr, at, kNoKeys);
        return c.Keep(fields, out);
    };
    k.write = [](const TypeDesc&, const ValueRecipe& r, void* dst, SceneWriter& w) {
        w.Fields(r.run.first, r.run.count, dst);
    };
    k.schema = [](const TypeDesc& t) -> Json {
        const StructInfo* s = t.structInfo ? t.structInfo() : nullptr;
        // An unregistered struct gets an empty schema, which in JSON Schema accepts any value.
        return s ? SchemaRef("struct." + s->name) : Json::object();
    };
    k.sample = [](const TypeDesc& t, ValueSource& s) -> Json {
        Json value = Json::object();
        const StructInfo* info = t.structInfo ? t.structInfo() : nullptr;
        if (!info || !s.CanNest()) return value;
        // Each visible field is included or left out at random, so samples also cover objects with
        // only some of their fields.
        for (const FieldInfo& f : info->fields)
            if (!f.hidden && s.Bool())
                if (Json v = s.Nested(*f.type); !v.is_null()) value[f.name] = std::move(v);
        return value;
    };
}

void ObjectRef(ValueKindInfo& k) {
    k.read = [](const TypeDesc&, const JsonNode& v, ValueRecipe* out, const Path& at,
                ValueChecker& c) {
        // The recipe holds an index into the plan's objects, not a pointer; a negative index
        // stands for no object.
        const int i = c.Reference(v, at, true);
        if (out) out->index = i;
    };
    k.readArg = [](ArgKind, const JsonNode& a, const Path& at, ArgRecipe& out, ValueChecker& c) {
        int i = c.Reference(a, at, true);
        // Only -2 makes the argument fail. Any other negative index is kept and becomes a null
        // reference in makeArg.
        if (i == -2) return false;
        out.object = i;
        return true;
    };
    k.argOf = [](const ValueRecipe& v, ArgRecipe& out) { out.object = v.index; };
    k.write = [](const TypeDesc&, const ValueRecipe& r, void* dst, SceneWriter& w) {
        // A negative index leaves the field untouched. Otherwise the target must have been built
        // by now, even if it comes later in the file than the object that refers to it.
        if (r.index >= 0) *static_cast<Ref<SceneObject>*>(dst) = Ref<SceneObject>(w.built(r.index));
    };
    k.makeArg = [](const ArgRecipe& a, SceneWriter& w) {
        // Arguments can also be made by a writer that has no built objects, and built() must not
        // be asked then.
        return Arg::ObjectRef(a.object >= 0 && w.HasBuilt() ? w.built(a.object) : nullptr);
    };
    k.schema = &RefSchema<kOptionalReference>;
    k.sample = [](const TypeDesc&, ValueSource& s) { return s.ObjectPath(nullptr); };
}

void ComponentRef(ValueKindInfo& k) {
    k.read = [](const TypeDesc& t, const JsonNode& v, ValueRecipe* out, const Path& at,
                ValueChecker& c) {
        int i = c.Reference(v, at, true);
        if (out) out->index = i;
        if (i < 0) return;
        const ScenePlan& plan = c.plan();
        const PlannedObject& o = plan.objects[static_cast<size_t>(i)];
        // Nothing is built yet at this point, so the question is put to the prototype of each
        // planned component type. The const_cast is there because acceptsComponent takes a pointer
        // to a non-const component. Components of an unknown type have a null `type` and are
        // passed over.
        for (const auto& pc : plan.ComponentsOf(o))
            if (pc.type && t.acceptsComponent(const_cast<Component*>(&pc.type->prototype())))
                return;
        if (o.unknownComponent) return;  // its misspelt type is reported already
        // The registered name is preferred for the message; the C++ name is used when the type is
        // not in the registry.
        const TypeInfo* want = TypeRegistry::Get().Find(*t.componentType);
        c.Error(at, Concat("object \"", o.name.view(), "\" has no component of type ",
                           want ? want->name : std::string(t.cppName)));
    };
    k.write = [](const TypeDesc& t, const ValueRecipe& r, void* dst, SceneWriter& w) {
        if (r.index < 0) return;
        // Picks the first component that fits, in the order they sit on the object. All components
        // of the target must therefore exist before references are written.
        for (const auto& c : w.built(r.index)->components())
            if (t.acceptsComponent(c.get())) {
                t.setComponent(dst, c.get());
                break;
            }
    };
    k.schema = [](const TypeDesc& t) -> Json {
        Json r = SchemaRef("optionalReference");
        if (const TypeInfo* c = TypeRegistry::Get().Find(*t.componentType))
            r["description"] = Concat("an object carrying a ", c->name);
        return r;
    };
    k.sample = [](const TypeDesc& t, ValueSource& s) { return s.ObjectPath(t.componentType); };
}

void AssetRef(ValueKindInfo& k) {
    k.read = [](const TypeDesc& t, const JsonNode& v, ValueRecipe* out, const Path& at,
                ValueChecker& c) {
        // Null and "" both mean no asset. The recipe is left as it was, and `write` passes over an
        // empty text.
        if (v.is_null() || (v.is_string() && v.str().empty())) return;
        if (!v.is_string())
            return c.Error(at, Concat("expected the path of a ", t.assetKind, " file", Got(v)));
        const std::string path(v.str());
        ScenePlan& plan = c.plan();
        if (out) out->text = plan.text.Intern(path);
        // Without a report only the form of the value is checked and nothing is loaded. With one,
        // the asset is loaded during the check, which is what lets `write` use Find later. If Load
        // returns null, no second message is added here.
        LevelReport* report = c.report();
        if (Asset* a =
                report ? c.assets().Load(t.assetKind, path, *report, plan.file, at) : nullptr)
            if (!t.acceptsAsset(a)) c.Error(at, Concat("\"", path, "\" is not a ", t.assetKind));
    };
    k.readArg = [](ArgKind kind, const JsonNode& a, const Path& at, ArgRecipe& out,
                   ValueChecker& c) {
        LevelReport* report = c.report();
        // The result of Load is not used for an argument, so a rise in the number of errors is the
        // sign that it failed. Warnings do not count.
        const size_t before = report ? report->errors().size() : 0;
        // An argument comes without a TypeDesc, so the asset kind is derived from the argument
        // kind, here and in makeArg.
        const char* assetKind = AssetKindOfArg(kind);
        // Accepted with the text left unset; makeArg passes an empty text on as a null asset.
        if (a.is_null()) return true;
        if (!a.is_string()) return c.WrongArgument(kind, a, at);
        const std::string path(a.str());
        if (report) c.assets().Load(assetKind, path, *report, c.plan().file, at);
        if (report && report->errors().size() != before) return false;
        out.text = c.plan().text.Intern(path);
        return true;
    };
    k.write = [](const TypeDesc& t, const ValueRecipe& r, void* dst, SceneWriter& w) {
        // Find does not load, so the path must have been loaded while the level was checked. An
        // empty text leaves the field as it is.
        if (!r.text.empty())
            t.setAsset(dst, w.assets().Find(t.assetKind, std::string(r.text.view())));
    };
    k.makeArg = [](const ArgRecipe& a, SceneWriter& w) {
        return Arg::AssetRef(a.kind, a.text.empty() ? nullptr
                                                    : w.assets().Find(AssetKindOfArg(a.kind),
                                                                      std::string(a.text.view())));
    };
    k.schema = [](const TypeDesc& t) -> Json {
        Json s = {{"type", {"string", "null"}},
                  {"description", Concat("path of a ", t.assetKind, " file")}};
        return s;
    };
    k.sample = [](const TypeDesc& t, ValueSource& s) { return s.AssetFile(t.assetKind); };
}

void EventListKind(ValueKindInfo& k) {
    k.read = [](const TypeDesc&, const JsonNode& v, ValueRecipe* out, const Path& at,
                ValueChecker& c) { c.EventListValue(v, out, at); };
    // The recipe goes to the writer whole, in the form in which EventListValue of the checker left
    // it.
    k.write = [](const TypeDesc&, const ValueRecipe& r, void* dst, SceneWriter& w) {
        w.EventListValue(r, dst);
    };
    k.schema = &RefSchema<kEventList>;
    k.sample = [](const TypeDesc&, ValueSource& s) { return s.Entries(); };
}

void Install() {
    using Fill = void (*)(ValueKindInfo&);
    // In the order of ValueKind.
    constexpr Fill kFill[] = {&Bool,      &Int,           &Float,    &String,
                              &Vector2,   &Vector3,       &Rotation, &Colour,
                              &Enum,      &LayerMaskKind, &List,     &Struct,
                              &ObjectRef, &ComponentRef,  &AssetRef, &EventListKind};
    // Catches a kind that was added without its function, or the reverse, but not two entries in
    // the wrong order: the position alone ties a function to its kind.
    static_assert(std::size(kFill) == kBuiltinValueKinds);
    for (size_t i = 0; i < kBuiltinValueKinds; ++i)
        kFill[i](BuiltinKindEntry(static_cast<ValueKind>(i)));
}

}  // namespace

// The table is filled once, on the first call, and other threads that call at that moment wait
// until it is complete. The functions run by Install must not call LevelKind directly, as that
// would wait on itself; List does so only inside its stored functions, which run later.
const ValueKindInfo& LevelKind(ValueKind kind) {
    static std::once_flag installed;
    std::call_once(installed, &Install);
    return KindInfo(kind);
}

}  // namespace waymark::loader

namespace waymark {

// A kind without a `sample` function gives null.
Json SampleValue(const TypeDesc& type, ValueSource& source) {
    auto sample = loader::LevelKind(type.kind).sample;
    return sample ? sample(type, source) : Json();
}

}  // namespace waymark

namespace waymark::loader {

// SchemaRef("struct.Wave") gives {"$ref": "#/definitions/struct.Wave"}.
Json SchemaRef(const std::string& name) {
    return Json{{"$ref", "#/definitions/" + name}};
}

// Equal minItems and maxItems fix the length at `n`. "items" is a single schema for all the
// numbers, so VectorLimitSchema can add bounds to it in one place.
Json NumberArraySchema(size_t n) {
    return {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", n}, {"maxItems", n}};
}

// An infinite bound means no limit and gets no key, as JSON has no way to write infinity. An
// exclusive minimum of 0 with no maximum adds only "exclusiveMinimum": 0. Keys already in `s` stay
// unless the same one is set here.
void SchemaBounds(const FieldRange& r, Json& s) {
    if (r.min != -std::numeric_limits<double>::infinity())
        s[r.minExclusive ? "exclusiveMinimum" : "minimum"] = r.min;
    if (r.max != std::numeric_limits<double>::infinity())
        s[r.maxExclusive ? "exclusiveMaximum" : "maximum"] = r.max;
}

}  // namespace waymark::loader

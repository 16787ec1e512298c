#pragma once
// The kinds of field value (bool, int, vector3, colour, enum, list, struct, reference, asset,
// event list, ...), each described once by an entry: its name, how a value of it is shown (the
// registry list, docs/components.md, the trace), how a copy of an object re-points it, which
// call argument carries it, and how level data checks, writes and describes it in the schema.
// Code that handles values of any kind asks the kind's entry; none switches over kinds.
//
// The core fills in what it needs of the built-in kinds (names, texts, copies, arguments); the
// level module, which reads level data, adds its facets to them the first time it reads or
// describes level data (level/LevelKinds.cpp). A kind added from outside registers one entry
// with all its facets, and a value type chooses it with an overload found by argument lookup:
//
//     ValueKind WaymarkValueKind(const Decibels*);   // returns RegisterValueKind({...}), once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "waymark/reflect/Arg.h"

namespace waymark {

class Object;
struct JsonNode;
struct TypeDesc;
struct FieldRange;
struct ValueRecipe;
struct ArgRecipe;
enum class ValueKind : uint8_t;

namespace loader {
class Path;
class ValueChecker;
class SceneWriter;
}  // namespace loader

/// The objects (and components) of an original and their copies, for re-pointing references.
using CopyMap = std::unordered_map<const Object*, Object*>;

/// What a generated value (ValueKindInfo::sample) is drawn from: the choices of a generator
/// (a fuzzer's input), and the objects and files of the level being generated.
class ValueSource {
public:
    virtual ~ValueSource() = default;
    virtual bool Bool() = 0;
    virtual int32_t Int() = 0;
    /// A number; `extreme` lets it be one far beyond any sensible size.
    virtual float Number(bool extreme) = 0;
    /// A number from 0 to 1.
    virtual float Unit() = 0;
    virtual uint32_t Bits() = 0;
    virtual std::string Text() = 0;
    /// An index below `n` (n > 0).
    virtual size_t Pick(size_t n) = 0;
    /// False where values stop nesting: a list or a struct is then left empty.
    virtual bool CanNest() = 0;
    /// A value of `t` one level deeper (a list's element, a struct's field).
    virtual nlohmann::json Nested(const TypeDesc& t) = 0;
    /// The path of an object of the level, or null; with `component`, one carrying it if any.
    virtual nlohmann::json ObjectPath(const std::type_info* component) = 0;
    /// The path of a file of an asset kind ("material"), or null.
    virtual nlohmann::json AssetFile(const char* assetKind) = 0;
    /// The entries of an event list.
    virtual nlohmann::json Entries() = 0;
};

/// Everything generic code knows of one kind of value. A facet left null means the kind has
/// nothing to do there (no short text, no reference to re-point, no range to check).
struct ValueKindInfo {
    /// Designer-facing name ("bool", "vector3", "event list").
    const char* name = "";

    /// The type in words (DescribeType); null: the name.
    std::string (*describe)(const TypeDesc& t) = nullptr;
    /// The kind column of docs/components.md; null: the type in words.
    std::string (*docs)(const TypeDesc& t) = nullptr;
    /// A value as level data writes it (ValueText); null: "" (no short form).
    std::string (*text)(const TypeDesc& t, const void* value) = nullptr;

    /// In a copy of objects: points references to copied objects at their copies; null for a
    /// kind that holds no reference.
    void (*repoint)(const TypeDesc& t, void* value, const CopyMap& copies) = nullptr;

    /// The call argument that carries a value of this kind (an entry setting a field of it);
    /// None when no argument can.
    ArgKind arg = ArgKind::None;
    /// An argument of the kind, as the trace prints it.
    std::string (*argText)(const Arg& a) = nullptr;
    /// Writes an argument into a value of the kind (an entry that sets a field of a registered
    /// kind; the built-in kinds are assigned by typed code, detail::AssignArg).
    void (*fromArg)(const Arg& a, void* value) = nullptr;
    /// Reads a word of a command line (an input script's call) as an argument of kind `kind`
    /// (one this kind carries): 2 when the word is written as the kind writes it, 1 when it
    /// fits otherwise (any word as a text, `3.0` as an integer), 0 when it does not fit. An
    /// argument naming an object or an asset keeps the name in `out.s`, found when it is used.
    int (*argFromWord)(ArgKind kind, std::string_view word, bool quoted, Arg& out) = nullptr;

    // Level data (filled in by the level module for the built-in kinds).

    /// Checks a value from level data, reporting problems at its place; with `out`, records it
    /// decoded for building.
    void (*read)(const TypeDesc& t, const JsonNode& v, ValueRecipe* out, const loader::Path& at,
                 loader::ValueChecker& checker) = nullptr;
    /// Checks a value that has passed `read` against the field's range; null: ranges do not
    /// apply to the kind.
    void (*limit)(const FieldRange& r, const TypeDesc& t, const JsonNode& v, const loader::Path& at,
                  loader::ValueChecker& checker) = nullptr;
    /// A list's range bounds each element of this kind (numbers).
    bool boundedElements = false;
    /// Checks an operation's argument `a` of argument kind `kind` (one this kind carries).
    bool (*readArg)(ArgKind kind, const JsonNode& a, const loader::Path& at, ArgRecipe& out,
                    loader::ValueChecker& checker) = nullptr;
    /// An entry's argument from a checked value of the kind (an entry that sets a field).
    void (*argOf)(const ValueRecipe& value, ArgRecipe& out) = nullptr;
    /// Writes a checked value into a built object's field.
    void (*write)(const TypeDesc& t, const ValueRecipe& r, void* dst,
                  loader::SceneWriter& writer) = nullptr;
    /// The argument of a built entry from its checked form.
    Arg (*makeArg)(const ArgRecipe& a, loader::SceneWriter& writer) = nullptr;
    /// The JSON schema of a value of the kind.
    nlohmann::json (*schema)(const TypeDesc& t) = nullptr;
    /// Narrows the schema `s` to a field's range; null: ranges do not apply.
    void (*limitSchema)(const FieldRange& r, const TypeDesc& t, nlohmann::json& s) = nullptr;
    /// The default value as the schema shows it; null (or a null result): none worth showing.
    nlohmann::json (*schemaDefault)(const TypeDesc& t, const void* value) = nullptr;
    /// A value as level data could write it, right or wrong, drawn from `source` (levels
    /// generated to test the loader); null: generated levels leave fields of the kind out.
    nlohmann::json (*sample)(const TypeDesc& t, ValueSource& source) = nullptr;
};

/// The number of built-in kinds (ValueKind's named values); registered kinds follow them.
inline constexpr size_t kBuiltinValueKinds = 16;

/// The entry of `kind`.
const ValueKindInfo& KindInfo(ValueKind kind);
/// Adds a kind described by `info` and returns it. Registration happens before any level is
/// read (at static initialisation, say); at most 48 kinds can be added.
ValueKind RegisterValueKind(const ValueKindInfo& info);
/// The entry of a built-in kind, for the level module to add its facets to.
ValueKindInfo& BuiltinKindEntry(ValueKind kind);

/// The value kind that carries arguments of `kind`; false for ArgKind::None.
bool ValueKindOfArg(ArgKind kind, ValueKind& out);
/// For an argument that names an asset: the asset kind ("material"); "" otherwise.
const char* AssetKindOfArgKind(ArgKind kind);
/// Every argument kind, in order (for lists of names).
std::span<const ArgKind> AllArgKinds();

struct FieldInfo;
/// Re-points the references held by the fields of `owner` (a copied component or struct).
void RepointCopiedFields(const std::vector<FieldInfo>& fields, void* owner, const CopyMap& copies);

}  // namespace waymark

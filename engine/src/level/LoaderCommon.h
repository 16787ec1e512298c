#pragma once
// What the scene loader's checking, planning and building share: the keys of the format, small
// readers of JSON values, the words of common messages and the place of a value in a file.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "waymark/core/Log.h"
#include "waymark/core/Math.h"
#include "waymark/level/JsonTree.h"
#include "waymark/reflect/Arg.h"
#include "waymark/reflect/TypeRegistry.h"

namespace waymark::loader {

inline const std::vector<std::string> kSceneKeys{"$schema", "objects"};
inline const std::vector<std::string> kObjectKeys{"name",  "id",        "parent",   "tag",
                                                  "layer", "active",    "position", "rotation",
                                                  "scale", "components"};
inline const std::vector<std::string> kEntryKeys{
    "target", "component", "operation", "argument", "argumentKind", "set", "value"};
// Keys of a component entry that are not fields.
inline const std::vector<std::string> kComponentKeys{"type", "enabled"};
inline const std::vector<std::string> kNoKeys;
inline const std::vector<std::string> kBuiltinTags{"Untagged", "Player", "MainCamera"};

/// The items joined with `sep` between them.
std::string Join(const std::vector<std::string>& items, std::string_view sep = ", ");
/// "unknown <what> "<name>"<after>; did you mean ...?"
std::string Unknown(std::string_view what, std::string_view name,
                    const std::vector<std::string>& valid, bool listAll = true,
                    std::string_view after = "");
/// ", got <a description of v>", the end of most messages.
std::string Got(const JsonNode& v);
/// A finite number that fits a float.
bool ReadFloat(const JsonNode& v, float& out);
/// An array of exactly `n` such numbers.
bool ReadVec(const JsonNode& v, float* out, size_t n);
/// An integer (3.0 is one) that fits 32 bits.
bool ReadInt32(const JsonNode& v, int32_t& out);
/// A number too large for a float.
bool FloatOutOfRange(const JsonNode& v);
/// An integer too large for 32 bits.
bool IntOutOfRange(const JsonNode& v);
/// The message for a number FloatOutOfRange holds for.
std::string FloatRangeMessage(const JsonNode& v);
/// For a vector (or colour) of `sizes` numbers whose fault is a number out of range: the pointer
/// of that number and the message. False when that is not the fault.
bool VectorRangeProblem(const JsonNode& v, std::initializer_list<size_t> sizes,
                        const std::string& ptr, std::string& at, std::string& message);
/// [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
bool ReadColor(const JsonNode& v, Color& out);
/// The key an object id is found by: the string, or the integer written out.
std::string IdKey(const JsonNode& v);
/// A string that is not empty or an integer.
bool IsIdValue(const JsonNode& v);
/// The names of the fields level data may set.
std::vector<std::string> FieldNames(const std::vector<FieldInfo>& fields);
/// The names of the component types that can be placed on an object.
const std::vector<std::string>& PlaceableTypeNames();
/// The argument kind an "argumentKind" names; `found` false when it names none.
ArgKind ArgKindByName(std::string_view name, bool& found);
/// "an int argument", "no argument".
std::string ArgKindPhrase(ArgKind k);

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

}  // namespace waymark::loader

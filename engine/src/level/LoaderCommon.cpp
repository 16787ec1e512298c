/*
 * Turns JSON nodes into floats, integers, vectors, colours and id keys, and words the messages for
 * values that do not fit. The readers report failure only by returning false, so a caller that
 * wants to explain one asks the out-of-range functions whether the value had the right type but
 * was too large. Those run the matching reader again, which keeps reading and explaining agreed on
 * the limits. Apart from one list of type names built on first use, nothing here keeps state
 * between calls.
 */
#include "LoaderCommon.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace waymark::loader {

std::string Join(const std::vector<std::string>& items, std::string_view sep) {
    std::string out;
    for (const auto& s : items) {
        if (!out.empty()) out += sep;
        out += s;
    }
    return out;
}

std::string Unknown(std::string_view what, std::string_view name,
                    const std::vector<std::string>& valid, bool listAll, std::string_view after) {
    std::string near = TypeRegistry::Nearest(name, valid);
    std::string head = Concat("unknown ", what, " \"", name, "\"", after);
    // A near match wins over the list. Without one, up to 24 valid names are listed if `listAll`
    // allows it; beyond that the message stays at its head.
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
    // The range is checked on the double, before narrowing, because converting a double outside
    // float's range is undefined. 1e39 is a finite double but is refused here.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// On failure `out` may be partly written: [1, "x", 3] stores the 1 and then returns false.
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
        // The bounds must be tested before the cast, since converting a double that does not fit
        // an int32_t is undefined.
        if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int32_t>::min() ||
            d > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(d);
        return true;
    }
    // Compared as unsigned 64-bit, so 3000000000 is refused rather than wrapped to a negative
    // number.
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
    // Separates whole numbers that are too large from fractions: 3000000000 gives true, while 3.5
    // gives false because its fault is not its size.
    return v.is_number_integer() || !std::isfinite(d) || d == std::floor(d);
}

std::string FloatRangeMessage(const JsonNode& v) {
    return Concat("out of range: expected a number from -3.4e38 to 3.4e38", Got(v));
}

// For a vector (or colour) of `sizes` numbers whose fault is a number out of range: the pointer
// of that number and the message. False when that is not the fault.
bool VectorRangeProblem(const JsonNode& v, std::initializer_list<size_t> sizes,
                        const std::string& ptr, std::string& at, std::string& message) {
    if (!v.is_array() || std::find(sizes.begin(), sizes.end(), v.size()) == sizes.end())
        return false;
    // The first offending element decides: for [1, 1e39, 2] at "/a" the pointer becomes "/a/1".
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
        // `i` steps over digit pairs, offset by one for the '#'. "#FF8000" runs with i = 0, 2, 4
        // and gives 1, 128/255 and 0; alpha keeps its 1 unless nine characters supply a fourth
        // pair.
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

// The string "7" and the integer 7 share the key "7", so they count as the same id. Values that
// are neither strings nor integers give an empty key.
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
    // Filled once, on the first call; a type registered after that does not appear in it.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const TypeInfo* t : TypeRegistry::Get().types())
            if (!t->abstract) n.push_back(t->name);
        return n;
    }();
    return names;
}

ArgKind ArgKindByName(std::string_view name, bool& found) {
    // `found` is needed because None is both a kind that can be named and the value returned for
    // an unknown name.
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

}  // namespace waymark::loader

/*
 * Keeps one process-wide table of values that outlast a run, each reduced to a name, a range and a
 * few small functions that carry it through a double. The Add overloads choose the range, Describe
 * erases the C++ type, and AddValue appends the result. Code that loads or saves then walks All
 * without knowing which type stands behind an entry.
 */
#include "waymark/save/KeptValues.h"

#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "waymark/core/Assert.h"

namespace waymark {

namespace {

// The static is built at the first call, so an Add that runs during static initialisation of
// another source file still finds a constructed vector.
std::vector<KeptValue>& Registered() {
    static std::vector<KeptValue> values;
    return values;
}

bool AddValue(KeptValue v) {
    for (const KeptValue& k : Registered())
        WAYMARK_ASSERT(k.name != v.name, "a kept value is registered twice");
    Registered().push_back(std::move(v));
    return true;
}

}  // namespace

namespace {

// The accessors of a value of type T: a bool is true or false in the file, an integer a whole
// number, a float any number.
template <class T>
KeptValue Describe(const char* name, ClassWide<T>& value, double min, double max) {
    KeptValue k;
    k.name = name;
    // Only the address is stored, so the value must live as long as the table is used.
    k.value = &value;
    k.min = min;
    k.max = max;
    k.expected = std::is_same_v<T, bool> ? "true or false"
                 : std::is_integral_v<T> ? "a 32-bit integer"
                                         : "a number";
    k.ranged = !std::is_same_v<T, bool>;
    k.get = [](const void* v) {
        // A double holds each int32_t and float exactly, so the round trip loses nothing.
        return static_cast<double>(**static_cast<const ClassWide<T>*>(v));
    };
    k.set = [](void* v, double d) {
        if constexpr (std::is_same_v<T, bool>)
            *static_cast<ClassWide<T>*>(v) = d != 0.0;
        else
            *static_cast<ClassWide<T>*>(v) = static_cast<T>(d);
    };
    k.read = [](const nlohmann::json& v, double& out) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!v.is_boolean()) return false;
            out = v.get<bool>() ? 1.0 : 0.0;
            return true;
        } else {
            if (!v.is_number() || (std::is_integral_v<T> && !v.is_number_integer())) return false;
            // Unsigned is asked first: is_number_integer is true for it too, and a number above
            // the int64_t maximum would come out negative.
            out = v.is_number_unsigned()  ? static_cast<double>(v.get<uint64_t>())
                  : v.is_number_integer() ? static_cast<double>(v.get<int64_t>())
                                          : v.get<double>();
            return true;
        }
    };
    k.write = [](double d, nlohmann::json& out) {
        if constexpr (std::is_same_v<T, bool>)
            out = d != 0.0;
        else if constexpr (std::is_integral_v<T>)
            out = static_cast<int64_t>(d);
        else
            out = static_cast<T>(d);
    };
    return k;
}

}  // namespace

bool KeptValues::Add(const char* name, ClassWide<int32_t>& value) {
    return AddValue(Describe(name, value, std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<int32_t>::max()));
}

bool KeptValues::Add(const char* name, ClassWide<float>& value, float min, float max) {
    return AddValue(Describe(name, value, min, max));
}

bool KeptValues::Add(const char* name, ClassWide<bool>& value) {
    return AddValue(Describe(name, value, 0.0, 1.0));
}

const std::vector<KeptValue>& KeptValues::All() {
    return Registered();
}

}  // namespace waymark

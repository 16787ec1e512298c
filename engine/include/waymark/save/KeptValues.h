#pragma once
// Class-wide values a game keeps between runs when its project asks for it (the progress
// numbers and the player's settings): each registers once under a stable name, which is its key
// in the save file. Values not registered here live for the run only.
//
//     WAYMARK_KEPT_VALUE("SaveSystem.saveNo", SaveSystem::saveNo);

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "waymark/core/ClassWide.h"

namespace waymark {

/// One registered value: its name in the save file, the value itself, the range a saved value
/// must lie in to be taken back, and how a value of its type is read, written and described
/// (set once by the typed registration, so that nothing branches on the type later).
struct KeptValue {
    std::string name;
    void* value = nullptr;  // the ClassWide of the type
    double min = 0.0;
    double max = 0.0;
    /// What the save file must hold ("a 32-bit integer"); `ranged`: a range is shown with it.
    const char* expected = "";
    bool ranged = true;
    /// The current value as a number (exact for every registered type).
    double (*get)(const void* value) = nullptr;
    /// Sets the value from a number of the type within the range.
    void (*set)(void* value, double v) = nullptr;
    /// A value of the file as a number of the type; false when it is of another JSON type.
    bool (*read)(const nlohmann::json& v, double& out) = nullptr;
    /// A number of the type as the file writes it.
    void (*write)(double v, nlohmann::json& out) = nullptr;

    double Get() const { return get(value); }
    void Set(double v) const { set(value, v); }
};

class KeptValues {
public:
    static bool Add(const char* name, ClassWide<int32_t>& value);
    /// `min` and `max` bound what a save file may bring back.
    static bool Add(const char* name, ClassWide<float>& value, float min, float max);
    static bool Add(const char* name, ClassWide<bool>& value);
    /// Every registered value, in registration order.
    static const std::vector<KeptValue>& All();
};

}  // namespace waymark

#define WAYMARK_KEPT_CAT_(a, b) a##b
#define WAYMARK_KEPT_CAT(a, b) WAYMARK_KEPT_CAT_(a, b)
#define WAYMARK_KEPT_VALUE(Name, ...)                                                  \
    [[maybe_unused]] static const bool WAYMARK_KEPT_CAT(waymarkKeptValue_, __LINE__) = \
        ::waymark::KeptValues::Add(Name, __VA_ARGS__)

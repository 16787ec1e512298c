#pragma once
// Class-wide values a game keeps between runs when its project asks for it (the progress
// numbers and the player's settings): each registers once under a stable name, which is its key
// in the save file. Values not registered here live for the run only.
//
//     WAYMARK_KEPT_VALUE("SaveSystem.saveNo", SaveSystem::saveNo);

#include <cstdint>
#include <string>
#include <vector>

#include "waymark/core/ClassWide.h"

namespace waymark {

enum class KeptKind { Int, Float, Bool };

/// One registered value: its name in the save file, its kind, the value itself and the range
/// a saved value must lie in to be taken back.
struct KeptValue {
    std::string name;
    KeptKind kind = KeptKind::Int;
    void* value = nullptr;  // the ClassWide of the kind
    double min = 0.0;
    double max = 0.0;

    /// The current value (exact for every kind).
    double Get() const;
    /// Sets the value; `v` must be of the kind and within the range.
    void Set(double v) const;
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

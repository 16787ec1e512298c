#include "waymark/save/KeptValues.h"

#include <limits>

#include "waymark/core/Assert.h"

namespace waymark {

namespace {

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

double KeptValue::Get() const {
    switch (kind) {
        case KeptKind::Int:
            return **static_cast<ClassWide<int32_t>*>(value);
        case KeptKind::Float:
            return **static_cast<ClassWide<float>*>(value);
        case KeptKind::Bool:
            return **static_cast<ClassWide<bool>*>(value) ? 1.0 : 0.0;
    }
    return 0.0;
}

void KeptValue::Set(double v) const {
    switch (kind) {
        case KeptKind::Int:
            *static_cast<ClassWide<int32_t>*>(value) = static_cast<int32_t>(v);
            break;
        case KeptKind::Float:
            *static_cast<ClassWide<float>*>(value) = static_cast<float>(v);
            break;
        case KeptKind::Bool:
            *static_cast<ClassWide<bool>*>(value) = v != 0.0;
            break;
    }
}

bool KeptValues::Add(const char* name, ClassWide<int32_t>& value) {
    return AddValue({name, KeptKind::Int, &value, std::numeric_limits<int32_t>::min(),
                     std::numeric_limits<int32_t>::max()});
}

bool KeptValues::Add(const char* name, ClassWide<float>& value, float min, float max) {
    return AddValue({name, KeptKind::Float, &value, min, max});
}

bool KeptValues::Add(const char* name, ClassWide<bool>& value) {
    return AddValue({name, KeptKind::Bool, &value, 0.0, 1.0});
}

const std::vector<KeptValue>& KeptValues::All() {
    return Registered();
}

}  // namespace waymark

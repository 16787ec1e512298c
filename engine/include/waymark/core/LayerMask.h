#pragma once
// A set of physics layers (0 to 31) that limits what a ray or overlap test can hit.

#include <cstdint>

namespace waymark {

struct LayerMask {
    uint32_t bits = 0;

    static constexpr LayerMask All() { return LayerMask{0xFFFFFFFFu}; }
    static constexpr LayerMask None() { return LayerMask{0u}; }
    static constexpr LayerMask Of(int layer) {
        return layer >= 0 && layer < 32 ? LayerMask{1u << layer} : LayerMask{};
    }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (bits & (1u << layer)) != 0;
    }
    constexpr bool empty() const { return bits == 0; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace waymark

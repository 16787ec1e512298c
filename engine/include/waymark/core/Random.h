#pragma once
// Seedable random source, reproducible across machines for a given seed.

#include <cstdint>

namespace waymark {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eedULL) { Seed(seed); }
    void Seed(uint64_t seed);

    /// Next raw 64 random bits.
    uint64_t Next();
    /// Uniform float between `min` and `max`, both ends reachable (the order of the two does not
    /// matter).
    float Range(float min, float max);
    /// Uniform integer in [0, n); 0 when n <= 0.
    int32_t Below(int32_t n);
    /// Uniform integer in [min, max); `min` when the range is empty.
    int32_t Range(int32_t min, int32_t max);

    /// The application's source that components draw from (the running world's context, see
    /// core/ClassWide.h); `waymark run --seed` seeds it.
    static Random& Global();

private:
    uint64_t Bounded(uint64_t n);  // uniform in [0, n), n > 0
    uint64_t state_[4];
};

}  // namespace waymark

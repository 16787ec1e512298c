/*
 * Produces pseudo-random numbers from a four-word state that Seed fills and Next advances. The
 * ranged draws go through Bounded, which may call Next several times for one result. The same seed
 * followed by the same calls gives the same numbers.
 */
#include "waymark/core/Random.h"

#include "waymark/core/ClassWide.h"

namespace waymark {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
    for (auto& s : state_)
        s = SplitMix(seed);
}

uint64_t Random::Next() {
    // xoshiro256**
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

// n must not be 0. The limit is a multiple of n: for n = 10, UINT64_MAX % 10 is 5, so the six
// highest values are drawn again.
uint64_t Random::Bounded(uint64_t n) {
    // Rejection sampling keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    uint64_t x;
    do
        x = Next();
    while (x >= limit);
    return x % n;
}

float Random::Range(float min, float max) {
    // 2^24 + 1 evenly spaced steps from min to max, both included.
    constexpr uint64_t kSteps = 1ULL << 24;
    const double k = static_cast<double>(Bounded(kSteps + 1)) / static_cast<double>(kSteps);
    return static_cast<float>(static_cast<double>(min) +
                              (static_cast<double>(max) - static_cast<double>(min)) * k);
}

int32_t Random::Below(int32_t n) {
    if (n <= 0) return 0;
    return static_cast<int32_t>(Bounded(static_cast<uint64_t>(n)));
}

// Unlike the float overload, max is left out: Range(2, 5) gives 2, 3 or 4. An empty or reversed
// range returns min without using up a draw.
int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    return min +
           static_cast<int32_t>(Bounded(static_cast<uint64_t>(static_cast<int64_t>(max) - min)));
}

Random& Random::Global() {
    // The application's: a seed set for a run holds for every scene it loads.
    static const ClassWide<Random> random;
    return random.get();
}

}  // namespace waymark

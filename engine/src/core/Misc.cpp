#include <cstdio>
#include <cstdlib>

#include "waymark/core/Assert.h"
#include "waymark/core/ClassWide.h"
#include "waymark/core/Object.h"

namespace waymark {

namespace detail {
void AssertFailed(const char* expr, const char* msg, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, msg, expr);
    std::fflush(stderr);
    std::abort();
}
}  // namespace detail

Handle HandleTable::Acquire(Object* object) {
    uint32_t index;
    if (freeHead_ != 0) {
        index = freeHead_;
        freeHead_ = slots_[index].nextFree;
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    Slot& s = slots_[index];
    s.object = object;
    if (s.generation == 0) s.generation = 1;
    ++live_;
    return Handle{index, s.generation};
}

void HandleTable::Release(Handle h) {
    if (h.index == 0 || h.index >= slots_.size()) return;
    Slot& s = slots_[h.index];
    if (s.generation != h.generation) return;
    s.object = nullptr;
    // Generation 0 is reserved for "never handed out", so skip it on wrap-around.
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.nextFree = freeHead_;
    freeHead_ = h.index;
    --live_;
}

std::vector<std::function<void()>>& ClassWideRegistry::Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

void ClassWideRegistry::ResetAllForTests() {
    for (auto& r : Resets())
        r();
}

}  // namespace waymark

#include <cstdio>
#include <cstdlib>
#include <vector>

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

namespace detail {

namespace {
std::vector<ContextValueKind>& Kinds(bool worldLocal) {
    static std::vector<ContextValueKind> app, world;
    return worldLocal ? world : app;
}
}  // namespace

size_t RegisterContextValue(bool worldLocal, ContextValueKind kind) {
    auto& kinds = Kinds(worldLocal);
    kinds.push_back(kind);
    return kinds.size() - 1;
}

void* ContextValues::Make(bool worldLocal, size_t id) {
    if (id >= values_.size()) {
        values_.resize(id + 1, nullptr);
        destroys_.resize(id + 1, nullptr);
    }
    const ContextValueKind& kind = Kinds(worldLocal)[id];
    values_[id] = kind.make(kind.initial);
    destroys_[id] = kind.destroy;
    return values_[id];
}

ContextValues::~ContextValues() {
    for (size_t i = values_.size(); i-- > 0;)
        if (values_[i]) destroys_[i](values_[i]);
}

}  // namespace detail

}  // namespace waymark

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
        WAYMARK_ASSERT(index <= kSlotMask, "too many live objects in one world");
        slots_.push_back(Slot{});
        slotsOf_[id_] = slots_.data();
    }
    Slot& s = slots_[index];
    s.object = object;
    if (s.generation == 0) s.generation = 1;
    ++live_;
    return Handle{(id_ << kSlotBits) | index, s.generation};
}

void HandleTable::Release(Handle h) {
    HandleTable& t = *tables_[h.index >> kSlotBits];
    const uint32_t index = h.index & kSlotMask;
    if (index == 0 || index >= t.slots_.size()) return;
    Slot& s = t.slots_[index];
    if (s.generation != h.generation) return;
    s.object = nullptr;
    // Generation 0 is reserved for "never handed out", so skip it on wrap-around.
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.nextFree = t.freeHead_;
    t.freeHead_ = index;
    --t.live_;
}

HandleTable& HandleTable::Open() {
    for (uint32_t id = 1; id < kMaxTables; ++id) {
        if (!tables_[id]) tables_[id] = new HandleTable(id);  // kept for reuse, never freed
        HandleTable& t = *tables_[id];
        if (t.open_) continue;
        t.open_ = true;
        // Hand out free slots from the lowest, as a fresh table would, so that a world's
        // handles do not depend on the worlds that used the table before. The generations stay:
        // handles from those worlds keep reading as empty.
        t.freeHead_ = 0;
        for (size_t i = t.slots_.size(); i-- > 1;)
            if (!t.slots_[i].object) {
                t.slots_[i].nextFree = t.freeHead_;
                t.freeHead_ = static_cast<uint32_t>(i);
            }
        return t;
    }
    return Unowned();
}

void HandleTable::Close(HandleTable& table) {
    if (&table == &Unowned()) return;
    table.open_ = false;
    if (current_ == &table) current_ = &Unowned();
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

void* ContextValues::Get(bool worldLocal, size_t id) {
    if (id < values_.size() && values_[id]) [[likely]]
        return values_[id];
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

/*
 * Serves small allocations from per-size free lists cut out of 256 KiB blocks, while zero and
 * large sizes go to operator new. A freed slot returns to the list of its size class, so PoolFree
 * must get the size that PoolAllocate was given. Blocks are kept for reuse, and with
 * AddressSanitizer each request is a heap allocation of its own.
 */
#include "waymark/core/ObjectPool.h"

#include <new>

namespace waymark::detail {

#if defined(__SANITIZE_ADDRESS__)

void* PoolAllocate(std::size_t size) {
    return ::operator new(size);
}
void PoolFree(void* p, std::size_t) noexcept {
    ::operator delete(p);
}
std::size_t PoolBytesInUse() {
    return 0;
}
std::size_t PoolBlockBytes() {
    return 0;
}

#else

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 1024;  // larger objects go to the general heap
constexpr std::size_t kBlockBytes = 256 * 1024;
std::size_t inUse = 0, blocks = 0;

struct FreeSlot {
    FreeSlot* next;
};

struct SizeClass {
    FreeSlot* free = nullptr;
    char* cursor = nullptr;  // next never-used slot of the newest block
    char* end = nullptr;
};

SizeClass* Classes() {
    // Never destroyed: objects may still be freed during static destruction.
    static SizeClass* classes = new SizeClass[kLargest / kGranule + 1];
    return classes;
}

// Rounds up to whole granules: 24 bytes give (24 + 15) / 16 = 2, a 32-byte slot.
std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule;
}

}  // namespace

void* PoolAllocate(std::size_t size) {
    if (size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t index = ClassOf(size);
    SizeClass& c = Classes()[index];
    inUse += index * kGranule;
    if (c.free) {
        FreeSlot* s = c.free;
        c.free = s->next;
        return s;
    }
    const std::size_t slot = index * kGranule;
    // What is left of a block too short for one more slot stays unused: a block holds 5461 slots
    // of 48 bytes and leaves 16 bytes over.
    if (c.cursor == nullptr || c.cursor + slot > c.end) {
        // operator new's alignment holds for every slot: slots are multiples of 16 bytes.
        c.cursor = static_cast<char*>(::operator new(kBlockBytes));
        c.end = c.cursor + kBlockBytes;
        blocks += kBlockBytes;
    }
    void* p = c.cursor;
    c.cursor += slot;
    return p;
}

void PoolFree(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(p);
        return;
    }
    SizeClass& c = Classes()[ClassOf(size)];
    inUse -= ClassOf(size) * kGranule;
    auto* s = static_cast<FreeSlot*>(p);
    s->next = c.free;
    c.free = s;
}

std::size_t PoolBytesInUse() {
    return inUse;
}
std::size_t PoolBlockBytes() {
    return blocks;
}

#endif

}  // namespace waymark::detail

/*
 * Routes the global new and delete operators through malloc, aligned_alloc and free, bumping an
 * atomic call counter on the way in. Once StartByteCount has raised a flag, a block's usable size
 * is also added on allocation and taken off on release, with the highest running total kept beside
 * it, until StopByteCount lowers the flag and returns both. The counters belong to the whole
 * process, so work on other threads lands in the same figures.
 */
#include "AllocCounter.h"

#include <malloc.h>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> gAllocations{0};
// Byte counting is off but for the measures that ask for it: malloc_usable_size costs time.
std::atomic<bool> gCountBytes{false};
std::atomic<int64_t> gNetBytes{0};
std::atomic<int64_t> gPeakBytes{0};

void Counted(void* p) {
    if (!gCountBytes.load(std::memory_order_relaxed)) return;
    const int64_t now = gNetBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(p)),
                                            std::memory_order_relaxed) +
                        static_cast<int64_t>(malloc_usable_size(p));
    int64_t peak = gPeakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this value is stored or another thread
    // has stored one at least as high.
    while (now > peak && !gPeakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void Release(void* p) {
    // The size has to be read before the block is freed. Blocks allocated before counting began
    // are subtracted too, so the net can fall below zero.
    if (p && gCountBytes.load(std::memory_order_relaxed))
        gNetBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

void* Allocate(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like running out of memory here.
    if (void* p = std::malloc(n ? n : 1)) {
        Counted(p);
        return p;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t a) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t align = static_cast<std::size_t>(a);
    // Rounds up to a multiple of the alignment: 100 bytes at 64 give (100 + 63) / 64 * 64 = 128.
    // Zero stays zero, and one whole alignment unit is then requested.
    std::size_t size = (n + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, size ? size : align)) {
        Counted(p);
        return p;
    }
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}

namespace waymark::bench {
uint64_t AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

void StartByteCount() {
    gNetBytes = 0;
    gPeakBytes = 0;
    gCountBytes = true;
}

ByteCount StopByteCount() {
    gCountBytes = false;
    return {gNetBytes.load(), gPeakBytes.load()};
}
}  // namespace waymark::bench

#pragma once
// Size-class pools for scene objects and components. Objects of one size (in practice, of one
// component class) are carved one after another from large blocks, so that a batch of updates
// over one class walks memory in order even after scene loads have left the general heap full
// of holes. Freed slots are reused; blocks are kept for the life of the process. Main thread
// only, like the rest of the engine. Under the address sanitizer plain new/delete are used, so
// that use-after-free of an object is still caught.

#include <cstddef>

namespace waymark::detail {

void* PoolAllocate(std::size_t size);
void PoolFree(void* p, std::size_t size) noexcept;

/// Bytes of pool slots in use, and of the blocks the pools took from the heap: for memory
/// measures, which would otherwise see reused slots as free.
std::size_t PoolBytesInUse();
std::size_t PoolBlockBytes();

}  // namespace waymark::detail

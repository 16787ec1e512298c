#pragma once
// Counts heap allocations made by this program (global operator new is replaced in
// AllocCounter.cpp), so that benchmarks can report allocations per frame.

#include <cstdint>

namespace waymark::bench {

/// Allocations since the program started.
uint64_t AllocationCount();

/// Heap bytes (each block's usable size) allocated minus freed between StartByteCount and
/// StopByteCount, and the highest that difference reached in between.
struct ByteCount {
    int64_t net = 0;
    int64_t peak = 0;
};
void StartByteCount();
ByteCount StopByteCount();

}  // namespace waymark::bench

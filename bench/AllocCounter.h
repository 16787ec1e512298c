#pragma once
// Counts heap allocations made by this program (global operator new is replaced in
// AllocCounter.cpp), so that benchmarks can report allocations per frame.

#include <cstdint>

namespace waymark::bench {

/// Allocations since the program started.
uint64_t AllocationCount();

}  // namespace waymark::bench

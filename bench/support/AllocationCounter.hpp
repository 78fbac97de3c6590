#pragma once
// Heap allocations counted by the global operator new of every benchmark program, so
// that a benchmark can report what its steady state allocates.
#include <cstdint>

namespace bench {

uint64_t AllocationCount();

}  // namespace bench

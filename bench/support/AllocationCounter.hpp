#pragma once
// Heap allocations counted by the global operator new of every benchmark program, so
// that a benchmark can report what its steady state allocates.
#include <cstdint>

namespace bench {

uint64_t AllocationCount();

// While armed, each allocation also prints its call stack to stderr (up to `limit` of
// them; a negative limit keeps what is left), to find where a steady state still
// allocates. Off unless a benchmark arms it.
void TraceAllocations(bool armed, int limit = -1);

}  // namespace bench

/*
 * Replaces the global operator new and delete so that each allocation through them raises one
 * process-wide counter, which a caller reads before and after a stretch and subtracts. Frees never
 * lower it, and direct malloc calls are not seen. While tracing is armed, operator new also calls
 * Trace, which spends a limited budget of stack dumps.
 */
#include "support/AllocationCounter.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> allocations{0};
std::atomic<bool> tracing{false};
std::atomic<int> traceLeft{0};
thread_local bool inTrace = false;

void Trace() {
    // The flag is tested first, so an allocation made while tracing neither recurses nor uses up
    // budget. fetch_sub returns the old value: a limit of 2 yields 2, 1, then 0, which stops.
    if (inTrace || traceLeft.fetch_sub(1, std::memory_order_relaxed) <= 0) return;
    inTrace = true;  // backtrace may allocate on its first call
    void* frames[24];
    const int n = backtrace(frames, 24);
    static const char mark[] = "-- allocation\n";
    (void)!write(2, mark, sizeof mark - 1);
    backtrace_symbols_fd(frames, n, 2);
    inTrace = false;
}
}  // namespace

uint64_t bench::AllocationCount() { return allocations.load(std::memory_order_relaxed); }

void bench::TraceAllocations(bool armed, int limit) {
    if (limit >= 0) traceLeft.store(limit, std::memory_order_relaxed);
    tracing.store(armed, std::memory_order_relaxed);
}

// Counting replacements of the global allocation functions; malloc and free back them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (tracing.load(std::memory_order_relaxed)) Trace();
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

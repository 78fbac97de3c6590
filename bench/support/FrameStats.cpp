/*
 * Reduces a list of frame times to median, 99th percentile and worst, and reads the calling
 * thread's CPU time in milliseconds.
 */
#include "support/FrameStats.hpp"

#include <time.h>

#include <algorithm>
#include <cstddef>

namespace bench {

FrameStats Summarise(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    // The index is rounded down: 1000 samples give 500 and 990.
    const auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))]; };
    return {at(0.5), at(0.99), v.back()};
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace bench

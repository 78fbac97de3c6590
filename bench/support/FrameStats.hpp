#pragma once
// The frame-time figures every benchmark prints: the median, the 99th percentile and
// the worst frame, not only the mean.
#include <vector>

namespace bench {

struct FrameStats {
    double p50 = 0, p99 = 0, worst = 0;
};
// All zero for no samples.
FrameStats Summarise(std::vector<double> ms);

// This thread's processor time in ms: on a shared machine the wall time of a frame
// also holds the time the scheduler gave to others, in slices of a few ms.
double ThreadCpuMs();

}  // namespace bench

#pragma once
// A developer's stand-in for a slow device in headless runs: from given points of the
// run's clock on, each frame takes a given time to make, and the frame-rate target in
// force paces the frames as the windowed loop's limiter would, so that no frame is
// shorter than the target's period. It drives everything that measures frames (the
// clocks, the game's frame-rate meter) the way a slow device does, and repeats exactly.
// Without steps the headless loop keeps its fixed, unpaced frame length.
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class FrameLoad {
public:
    struct Step {
        double from = 0;     // seconds of the run's clock
        double seconds = 0;  // the time each frame takes from then on
    };

    // "FROM:SECONDS,FROM:SECONDS...", e.g. "10:0.04,40:0.0166667"; the steps in rising
    // order of FROM, each SECONDS above 0 and at most 10. Nothing for any other text.
    static std::optional<FrameLoad> Parse(std::string_view text);

    bool Empty() const { return steps_.empty(); }
    const std::vector<Step>& Steps() const { return steps_; }

    // The length of the frame that starts at `elapsed` seconds of the run: the step in
    // force there (before the first, `baseLength`), at least 1 / targetFrameRate when
    // the target is above 0.
    double FrameLength(double elapsed, double baseLength, int targetFrameRate) const;

private:
    std::vector<Step> steps_;
};

}  // namespace engine

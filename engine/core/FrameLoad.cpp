/*
 * Turns a text of timed steps into a list and answers how long a frame lasts at a given moment of
 * the run. Parse refuses the whole text at the first bad item, and FrameLength relies on the
 * rising order that Parse enforces.
 */
#include "engine/core/FrameLoad.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace engine {
namespace {
std::optional<double> Number(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", hence the finite check; ptr short of end means
    // characters were left over, as in "10s".
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}
}  // namespace

std::optional<FrameLoad> FrameLoad::Parse(std::string_view text) {
    FrameLoad load;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (comma != std::string_view::npos && text.empty()) return std::nullopt;  // a trailing comma
        const size_t colon = item.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        const auto from = Number(item.substr(0, colon));
        const auto seconds = Number(item.substr(colon + 1));
        if (!from || !seconds || *from < 0 || !(*seconds > 0) || *seconds > 10) return std::nullopt;
        if (!load.steps_.empty() && !(*from > load.steps_.back().from)) return std::nullopt;
        load.steps_.push_back({*from, *seconds});
    }
    if (load.steps_.empty()) return std::nullopt;
    return load;
}

double FrameLoad::FrameLength(double elapsed, double baseLength, int targetFrameRate) const {
    double length = baseLength;
    for (const Step& step : steps_) {
        // Steps rise, so the first later one ends the search. With "10:0.04,40:0.0166667", 25
        // seconds gives 0.04, and a target of 20 lengthens that to 0.05.
        if (step.from > elapsed) break;
        length = step.seconds;
    }
    if (targetFrameRate > 0) length = std::max(length, 1.0 / targetFrameRate);
    return length;
}

}  // namespace engine

#include "support/FrameStats.hpp"

#include <algorithm>
#include <cstddef>

namespace bench {

FrameStats Summarise(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))]; };
    return {at(0.5), at(0.99), v.back()};
}

}  // namespace bench

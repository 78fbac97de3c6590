/*
 * Converts JSON numbers only after checking that the target type can hold them, and measures
 * nesting with an explicit list of open nodes. The converters return nothing for a wrong kind or
 * range and leave the message to the caller.
 */
#include "engine/core/JsonChecks.hpp"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace engine {

std::optional<int64_t> JsonToInt(const nlohmann::json& value, int64_t min, int64_t max) {
    // Asked first because is_number_integer is true for unsigned values too, and reading one above
    // 2^63 - 1 as int64 would wrap.
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        const auto i = static_cast<int64_t>(u);
        if (i < min || i > max) return std::nullopt;
        return i;
    }
    if (value.is_number_integer()) {
        const int64_t i = value.get<int64_t>();
        if (i < min || i > max) return std::nullopt;
        return i;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Compared as doubles before any conversion: 2^63 itself is outside int64.
        if (!std::isfinite(d) || std::floor(d) != d) return std::nullopt;
        if (d < static_cast<double>(min) || d >= 9223372036854775808.0) return std::nullopt;
        const auto i = static_cast<int64_t>(d);
        // Repeats the range check exactly, since min may round as a double: 2^53 + 1 becomes 2^53,
        // so the value 2^53 passes the check above and is refused here.
        if (i < min || i > max) return std::nullopt;
        return i;
    }
    return std::nullopt;
}

std::optional<float> JsonToFloat(const nlohmann::json& value) {
    const auto d = JsonToNumber(value, static_cast<double>(std::numeric_limits<float>::max()));
    if (!d) return std::nullopt;
    return static_cast<float>(*d);
}

std::optional<double> JsonToNumber(const nlohmann::json& value, double limit) {
    if (!value.is_number()) return std::nullopt;
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > limit) return std::nullopt;
    return d;
}

std::string IntRangeText(int64_t min, int64_t max) {
    return "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

bool JsonDepthAtMost(const nlohmann::json& value, size_t maxDepth) {
    // Each entry carries the number of containers around it. In [[1]] the inner list has 1, so a
    // maxDepth of 1 fails there and 2 passes.
    std::vector<std::pair<const nlohmann::json*, size_t>> open{{&value, 0}};
    while (!open.empty()) {
        const auto [node, depth] = open.back();
        open.pop_back();
        if (!node->is_structured()) continue;
        if (depth + 1 > maxDepth) return false;
        for (const auto& child : *node) open.push_back({&child, depth + 1});
    }
    return true;
}

}  // namespace engine

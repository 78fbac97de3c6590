#pragma once
// Checks that stand between content JSON and the code that converts or walks it. A
// number a field cannot hold is refused, never wrapped or converted with undefined
// results; a document nested deeper than the code that copies or walks it can afford
// is refused before that code runs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// An integer, or a float with no fractional part, within [min, max].
std::optional<int64_t> JsonToInt(const nlohmann::json& value, int64_t min, int64_t max);
// A number that a float holds (finite, within the float range).
std::optional<float> JsonToFloat(const nlohmann::json& value);
// A finite number within [-limit, limit].
std::optional<double> JsonToNumber(const nlohmann::json& value, double limit);

// "must be a whole number from min to max", for error messages.
std::string IntRangeText(int64_t min, int64_t max);

// Whether value nests arrays and objects no more than maxDepth deep (a scalar is 0, an
// empty list 1). Walks without recursion, so that any input can be asked.
bool JsonDepthAtMost(const nlohmann::json& value, size_t maxDepth);

}  // namespace engine

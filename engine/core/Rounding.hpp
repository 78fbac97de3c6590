#pragma once
// Rounding to a whole number with halves going to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2), the rounding of the game's displayed readings. Not a number
// and the infinities stay as they are.
#include <cmath>

namespace engine {

inline double RoundHalfToEven(double value) {
    if (!std::isfinite(value)) return value;
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5) return floor;
    if (diff > 0.5) return floor + 1;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

inline float RoundHalfToEven(float value) { return static_cast<float>(RoundHalfToEven(static_cast<double>(value))); }

}  // namespace engine

#pragma once
// The shared uniform random source. The game never seeds it; the platform may
// (--seed) and tests may script the values of the next draws.
#include <cstdint>
#include <deque>
#include <variant>

#include "engine/core/Math.hpp"

namespace engine {

class Random {
public:
    // A float in [a, b], both ends included.
    static float Range(float a, float b);
    // An int in [a, b): b excluded; a when b <= a.
    static int Range(int a, int b);
    // A float in [0, 1], both ends included.
    static float Value();
    // A uniform point of the unit disc.
    static Vector2 InsideUnitCircle();
    // A uniform point of the unit disc, normalised (zero when its length is 1e-5 or less).
    static Vector2 UnitDirection();

    static void Seed(uint64_t seed);
    // The [0, 1] float a draw of 32 random bits maps to: 0 and 1 are both reachable.
    static float UnitFromBits(uint32_t bits) {
        return static_cast<float>(bits >> 8) / static_cast<float>((1u << 24) - 1);
    }

    // Scripted draws for tests: each draw of the matching kind takes the next value.
    // A float value scripts Range(float)/Value() (the returned number itself), an int
    // scripts Range(int), a Vector2 scripts InsideUnitCircle()/UnitDirection() (the
    // point of the disc, before normalising).
    using Scripted = std::variant<float, int, Vector2>;
    static void Script(std::initializer_list<Scripted> values);
    static void ClearScript();
    static size_t ScriptedRemaining();

private:
    static uint32_t NextU32();
    static inline uint64_t state_ = 0x853c49e6748fea9bULL;
    static inline uint64_t inc_ = 0xda3e39cb94b95bdbULL;
    static inline std::deque<Scripted> script_;
};

}  // namespace engine

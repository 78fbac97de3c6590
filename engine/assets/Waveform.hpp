#pragma once
// The oscillator shapes of synthesised sound, named in content as "sine", "square",
// "triangle", "sawtooth" and "noise".
#include <cstdint>
#include <vector>

#include "engine/core/Reflect.hpp"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Sawtooth, Noise };

template <>
struct EnumNames<Waveform> {
    static constexpr bool defined = true;
    static std::vector<EnumEntry> Entries() {
        return {{0, "sine"}, {1, "square"}, {2, "triangle"}, {3, "sawtooth"}, {4, "noise"}};
    }
};

}  // namespace engine

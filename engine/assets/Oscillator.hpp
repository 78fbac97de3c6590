#pragma once
#include <cstdint>

#include "engine/assets/Waveform.hpp"

namespace engine {

// One oscillator with a phase in [0, 1); noise holds a new value for each period and
// draws it from its own seeded generator, so the same parameters give the same PCM.
class Oscillator {
public:
    Oscillator(Waveform wave, float dutyCycle, uint32_t seed) : wave_(wave), duty_(dutyCycle), state_(seed ? seed : 1) {}
    // The next sample in [-1, 1] at the given frequency.
    double Next(double frequency, int sampleRate);

private:
    double Shape() const;
    Waveform wave_;
    double duty_;
    double phase_ = 0;
    uint32_t state_;
    double noise_ = 0;
};

}  // namespace engine

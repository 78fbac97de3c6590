/*
 * Makes a waveform one sample at a time: Next reads Shape at the current phase, then advances the
 * phase by the fraction of a period that one sample covers.
 */
#include <cmath>

#include "engine/assets/Oscillator.hpp"

namespace engine {

double Oscillator::Shape() const {
    switch (wave_) {
        case Waveform::Sine: return std::sin(2.0 * 3.14159265358979323846 * phase_);
        case Waveform::Square: return phase_ < duty_ ? 1.0 : -1.0;
        case Waveform::Triangle: return phase_ < 0.5 ? 4.0 * phase_ - 1.0 : 3.0 - 4.0 * phase_;
        case Waveform::Sawtooth: return 2.0 * phase_ - 1.0;
        case Waveform::Noise: return noise_;
    }
    return 0;
}

double Oscillator::Next(double frequency, int sampleRate) {
    if (wave_ == Waveform::Noise && phase_ == 0) {
        // xorshift32: a fixed sequence per seed.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        noise_ = static_cast<double>(state_) / 2147483647.5 - 1.0;
    }
    const double v = Shape();
    phase_ += frequency / sampleRate;
    if (phase_ >= 1.0) {
        // floor also wraps a step longer than one period.
        phase_ -= std::floor(phase_);
        // Dropping the fraction makes the exact test for 0 above succeed, so a noise value lasts a
        // whole number of samples.
        if (wave_ == Waveform::Noise) phase_ = 0;  // the next sample draws a new value
    }
    return v;
}

}  // namespace engine

#pragma once
// A sound as 16-bit mono PCM, made when content loads (synthesised sound effects and
// music) or in code.
#include <cstdint>
#include <vector>

#include "engine/core/Asset.hpp"

namespace engine {

class AudioClip : public Asset {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 44100;

    AudioClip() : serial_(NextSerial()) {}
    AudioClip(int sampleRate, std::vector<int16_t> samples)
        : sampleRate_(sampleRate), samples_(std::move(samples)), serial_(NextSerial()) {}
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    int SampleRate() const { return sampleRate_; }
    int Channels() const { return 1; }
    const std::vector<int16_t>& Samples() const { return samples_; }
    size_t SampleCount() const { return samples_.size(); }
    // Seconds.
    float Length() const {
        return sampleRate_ > 0 ? static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_) : 0.0f;
    }

    // Unique for the process: backends key their converted copies by it, never by address.
    uint64_t Serial() const { return serial_; }

private:
    static uint64_t NextSerial() {
        static uint64_t next = 1;
        return next++;
    }
    int sampleRate_ = DEFAULT_SAMPLE_RATE;
    std::vector<int16_t> samples_;
    uint64_t serial_;
};

}  // namespace engine

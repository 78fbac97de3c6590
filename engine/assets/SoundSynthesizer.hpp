#pragma once
// Sound effects made from synthesis parameters when content loads:
//   {"type": "SoundEffect", "wave": "square", "frequency": 880, "frequencyEnd": 220,
//    "duration": 0.25, "attack": 0.005, "decay": 0.05, "sustain": 0.6, "release": 0.1,
//    "volume": 0.5, "vibratoDepth": 0, "vibratoRate": 0, "dutyCycle": 0.5, "seed": 1}
// The pitch slides linearly from frequency to frequencyEnd (the same when absent), with
// an optional vibrato (depth in semitones, rate in Hz), under an attack-decay-sustain
// envelope that releases over the last `release` seconds. The clip has exactly
// round(duration x sampleRate) samples; the same parameters always give the same PCM.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Waveform.hpp"
#include "engine/audio/AudioClip.hpp"

namespace engine {

struct SoundEffectParameters {
    Waveform wave = Waveform::Square;
    float frequency = 440;
    float frequencyEnd = -1;  // below 0: no slide
    float duration = 0.2f;
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
    float volume = 0.5f;
    float vibratoDepth = 0;
    float vibratoRate = 0;
    float dutyCycle = 0.5f;
    int64_t seed = 1;
    int64_t sampleRate = AudioClip::DEFAULT_SAMPLE_RATE;

    void Reflect(Reflector& r);
    // Appends what breaks the content rules.
    void Validate(std::vector<std::string>& errors) const;
};

class SoundSynthesizer {
public:
    static std::vector<int16_t> Synthesize(const SoundEffectParameters& p);
    static constexpr float MAX_DURATION = 30;
};

}  // namespace engine

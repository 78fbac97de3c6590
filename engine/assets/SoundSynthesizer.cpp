/*
 * Turns sound effect parameters into 16-bit samples and registers them as a content type. On load,
 * RegisterSynthesizedClip fills the parameters through Reflect, collects broken rules through
 * Validate, and calls Synthesize only when neither step reported an error. Synthesize depends on
 * those checks: it divides by the rate and the duration without testing them.
 */
#include "engine/assets/SoundSynthesizer.hpp"

#include <cmath>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/assets/Oscillator.hpp"
#include "engine/assets/SynthesizedClip.hpp"
#include "engine/core/JsonReader.hpp"

namespace engine {

void SoundEffectParameters::Reflect(Reflector& r) {
    r("wave", wave);
    r("frequency", frequency);
    r("frequencyEnd", frequencyEnd);
    r("duration", duration);
    r("attack", attack);
    r("decay", decay);
    r("sustain", sustain);
    r("release", release);
    r("volume", volume);
    r("vibratoDepth", vibratoDepth);
    r("vibratoRate", vibratoRate);
    r("dutyCycle", dutyCycle);
    r("seed", seed);
    r("sampleRate", sampleRate);
}

void SoundEffectParameters::Validate(std::vector<std::string>& errors) const {
    // Appends and carries on, so one load reports every broken field. The rules state what must
    // hold, so a NaN fails them too.
    auto need = [&](bool ok, const char* field, const char* rule) {
        if (!ok) errors.push_back(std::string(field) + ": " + rule);
    };
    need(frequency > 0 && frequency < 20000, "frequency", "must lie in (0, 20000) Hz");
    need(frequencyEnd < 0 || (frequencyEnd > 0 && frequencyEnd < 20000), "frequencyEnd", "must lie in (0, 20000) Hz");
    need(duration > 0 && duration <= SoundSynthesizer::MAX_DURATION, "duration", "must lie in (0, 30] seconds");
    need(attack >= 0 && decay >= 0 && release >= 0, "attack", "envelope times must not be negative");
    need(sustain >= 0 && sustain <= 1, "sustain", "must lie in [0, 1]");
    need(volume >= 0 && volume <= 1, "volume", "must lie in [0, 1]");
    need(dutyCycle > 0 && dutyCycle < 1, "dutyCycle", "must lie in (0, 1)");
    need(vibratoRate >= 0, "vibratoRate", "must not be negative");
    need(sampleRate >= 8000 && sampleRate <= 96000, "sampleRate", "must lie in [8000, 96000]");
    // The range lets Synthesize cast the seed to uint32_t without losing bits.
    need(seed >= 0 && seed <= UINT32_MAX, "seed", "must lie in [0, 4294967295]");
}

std::vector<int16_t> SoundSynthesizer::Synthesize(const SoundEffectParameters& p) {
    const int rate = static_cast<int>(p.sampleRate);
    const size_t count = static_cast<size_t>(std::lround(static_cast<double>(p.duration) * rate));
    std::vector<int16_t> out(count);
    Oscillator osc(p.wave, p.dutyCycle, static_cast<uint32_t>(p.seed));
    const double duration = p.duration;
    const double endFrequency = p.frequencyEnd < 0 ? p.frequency : p.frequencyEnd;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // A slide from 880 to 220 Hz over 0.25 s has reached 550 Hz at t = 0.125.
        double f = p.frequency + (endFrequency - p.frequency) * (t / duration);
        if (p.vibratoDepth != 0 && p.vibratoRate > 0)
            f *= std::pow(2.0, p.vibratoDepth / 12.0 * std::sin(2.0 * 3.14159265358979323846 * p.vibratoRate * t));
        double env;
        if (t < p.attack) {
            // Reached only when attack is above 0, as t starts at 0, so the division holds; the
            // decay branch is guarded the same way.
            env = t / p.attack;
        } else if (t < p.attack + p.decay) {
            env = 1.0 - (1.0 - p.sustain) * (t - p.attack) / p.decay;
        } else {
            env = p.sustain;
        }
        const double left = duration - t;
        // Release scales whichever stage is running, so a clip too short to reach its sustain
        // still fades out.
        if (p.release > 0 && left < p.release) env *= left / p.release;
        const double s = osc.Next(f, rate) * env * p.volume;
        // Clamping comes before scaling so that the result fits an int16_t.
        out[i] = static_cast<int16_t>(std::lround(std::fmax(-1.0, std::fmin(1.0, s)) * 32767.0));
    }
    return out;
}

namespace {
const bool registered = RegisterSynthesizedClip<SoundEffectParameters>(
    "SoundEffect", [](const SoundEffectParameters& p) { return SoundSynthesizer::Synthesize(p); });
}  // namespace

}  // namespace engine

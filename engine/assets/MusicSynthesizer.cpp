/*
 * Turns note text such as "A4:1 R:0.5 C5:2" into one channel of 16-bit samples. Validate and
 * Synthesize both read it through ParseNotes, but only Validate reports bad notes; Synthesize
 * ignores them and divides by the tempo, so parameters must pass Validate first. Tracks sound
 * together: each plays its notes in turn through its own oscillator and adds to a shared buffer of
 * doubles, which is limited and converted at the end.
 */
#include "engine/assets/MusicSynthesizer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/assets/Oscillator.hpp"
#include "engine/assets/SynthesizedClip.hpp"
#include "engine/core/JsonReader.hpp"

namespace engine {

void MusicTrack::Reflect(Reflector& r) {
    r("wave", wave);
    r("volume", volume);
    r("dutyCycle", dutyCycle);
    r("notes", notes);
}

void MusicParameters::Reflect(Reflector& r) {
    r("tempo", tempo);
    r("attack", attack);
    r("release", release);
    r("sampleRate", sampleRate);
    r("tracks", tracks);
}

// Gives the pitch in Hz, or 0 for a name it cannot read. "A4" has semitone 9, so its number is 12
// * 5 + 9 = 69 and the result is 440.
double MusicSynthesizer::NoteFrequency(const std::string& name) {
    static const int SEMITONES[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
    int semitone = SEMITONES[name[0] - 'A'];
    size_t i = 1;
    // An accidental may leave the octave without special care: "Cb4" has semitone -1 and number
    // 59, the same as "B3".
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // Without this "A#" would pass as octave 0: strtol reads no digits, returns 0 and leaves end
    // at the terminator.
    if (i >= name.size()) return 0;
    char* end = nullptr;
    const long octave = std::strtol(name.c_str() + i, &end, 10);
    if (!end || *end != '\0' || octave < 0 || octave > 9) return 0;
    const int midi = 12 * (static_cast<int>(octave) + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Appends to out without clearing it. At the first bad token it stops, puts that token in error
// and leaves the earlier notes in out. Empty text is valid and adds nothing.
bool MusicSynthesizer::ParseNotes(const std::string& text, std::vector<MusicNote>& out, std::string& error) {
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        const auto colon = token.find(':');
        if (colon == std::string::npos) {
            error = token;
            return false;
        }
        const std::string name = token.substr(0, colon);
        char* end = nullptr;
        const double beats = std::strtod(token.c_str() + colon + 1, &end);
        // Written as !(beats > 0) so that "nan", which strtod accepts, fails too; "A4:" reads as 0
        // and is refused, and the upper limit stops "inf".
        if (!end || *end != '\0' || !(beats > 0) || beats > 64) {
            error = token;
            return false;
        }
        MusicNote n;
        n.beats = beats;
        // A rest skips the look-up, which would return 0 for "R" and make it a bad note.
        if (name != "R") {
            n.frequency = NoteFrequency(name);
            if (n.frequency <= 0) {
                error = token;
                return false;
            }
        }
        out.push_back(n);
    }
    return true;
}

void MusicParameters::Validate(std::vector<std::string>& errors) const {
    // The range is tested in the positive and then negated, so that NaN counts as outside.
    if (!(tempo >= 20 && tempo <= 400)) errors.push_back("tempo: must lie in [20, 400] beats per minute");
    if (!(attack >= 0 && release >= 0)) errors.push_back("attack: envelope times must not be negative");
    if (sampleRate < 8000 || sampleRate > 96000) errors.push_back("sampleRate: must lie in [8000, 96000]");
    if (tracks.empty()) errors.push_back("tracks: at least one track is needed");
    double longest = 0;
    for (size_t t = 0; t < tracks.size(); ++t) {
        const std::string field = "tracks[" + std::to_string(t) + "]";
        if (!(tracks[t].volume >= 0 && tracks[t].volume <= 1)) errors.push_back(field + ".volume: must lie in [0, 1]");
        if (!(tracks[t].dutyCycle > 0 && tracks[t].dutyCycle < 1)) errors.push_back(field + ".dutyCycle: must lie in (0, 1)");
        std::vector<MusicNote> notes;
        std::string bad;
        if (!MusicSynthesizer::ParseNotes(tracks[t].notes, notes, bad)) {
            errors.push_back(field + ".notes: bad note \"" + bad + "\"");
            continue;
        }
        double beats = 0;
        for (const auto& n : notes) beats += n.beats;
        // Tracks play at the same time, so the longest one counts and not their sum.
        longest = std::fmax(longest, beats);
    }
    // The tempo test keeps the division away from zero. At 120 beats per minute, 1200 beats last
    // exactly 600 seconds.
    if (tempo >= 20 && longest * 60.0 / tempo > MusicSynthesizer::MAX_SECONDS)
        errors.push_back("tracks: longer than 600 seconds");
}

std::vector<int16_t> MusicSynthesizer::Synthesize(const MusicParameters& p) {
    const int rate = static_cast<int>(p.sampleRate);
    const double secondsPerBeat = 60.0 / p.tempo;
    std::vector<std::vector<MusicNote>> tracks;
    size_t length = 0;
    for (const auto& t : p.tracks) {
        std::vector<MusicNote> notes;
        std::string ignored;
        MusicSynthesizer::ParseNotes(t.notes, notes, ignored);
        // Note boundaries fall on whole samples from the start, so tracks stay in step.
        double beats = 0;
        for (const auto& n : notes) beats += n.beats;
        // The longest track sets the length; shorter ones leave silence after their last note.
        length = std::max(length, static_cast<size_t>(std::lround(beats * secondsPerBeat * rate)));
        tracks.push_back(std::move(notes));
    }
    std::vector<double> mix(length, 0.0);
    for (size_t t = 0; t < tracks.size(); ++t) {
        Oscillator osc(p.tracks[t].wave, p.tracks[t].dutyCycle, static_cast<uint32_t>(t + 1));
        double beat = 0;
        for (const auto& n : tracks[t]) {
            // Rounded from the running beat, not by adding rounded lengths: at 44100 Hz and 120
            // beats per minute an eighth of a beat is 2756.25 samples, and eight lengths of 2756
            // would end at 22048 instead of 22050.
            const size_t first = static_cast<size_t>(std::lround(beat * secondsPerBeat * rate));
            beat += n.beats;
            const size_t last = std::min(length, static_cast<size_t>(std::lround(beat * secondsPerBeat * rate)));
            // Comes after beat has moved on, so a rest still takes its time and the next note
            // starts where it should.
            if (n.frequency <= 0) continue;
            const double noteLength = static_cast<double>(last - first) / rate;
            for (size_t i = first; i < last; ++i) {
                const double t0 = static_cast<double>(i - first) / rate;
                double env = 1;
                if (p.attack > 0 && t0 < p.attack) env = t0 / p.attack;
                const double left = noteLength - t0;
                // The lower of the two ramps wins, so a note too short for both never jumps: with
                // attack, release and note all 0.1 s, it peaks at 0.5 in the middle.
                if (p.release > 0 && left < p.release) env = std::fmin(env, left / p.release);
                mix[i] += osc.Next(n.frequency, rate) * env * p.tracks[t].volume;
            }
        }
    }
    std::vector<int16_t> out(length);
    // Summed tracks can pass full scale: two that both reach 0.8 give 1.6, which is limited to 1
    // and becomes 32767. Without the limit the cast could not hold the value.
    for (size_t i = 0; i < length; ++i)
        out[i] = static_cast<int16_t>(std::lround(std::fmax(-1.0, std::fmin(1.0, mix[i])) * 32767.0));
    return out;
}

namespace {
const bool registered = RegisterSynthesizedClip<MusicParameters>(
    "Music", [](const MusicParameters& p) { return MusicSynthesizer::Synthesize(p); });
}  // namespace

}  // namespace engine

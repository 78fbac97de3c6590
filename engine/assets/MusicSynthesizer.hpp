#pragma once
// Music made from note sequences when content loads:
//   {"type": "Music", "tempo": 120,
//    "tracks": [{"wave": "square", "volume": 0.25, "notes": "C4:1 E4:1 G4:2 R:1 Bb3:0.5"},
//               {"wave": "triangle", "volume": 0.3, "notes": "C2:4 G2:4"}]}
// A note is a name (C to B, with # or b), an octave and a length in beats; "R" is a
// rest. The tracks play together, each note under a short attack and release so that
// notes do not click. The clip lasts as long as the longest track.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Waveform.hpp"
#include "engine/audio/AudioClip.hpp"

namespace engine {

struct MusicNote {
    double frequency = 0;  // 0: a rest
    double beats = 0;
};

struct MusicTrack {
    Waveform wave = Waveform::Square;
    float volume = 0.25f;
    float dutyCycle = 0.5f;
    std::string notes;
    void Reflect(Reflector& r);
};

struct MusicParameters {
    float tempo = 120;  // beats per minute
    float attack = 0.01f;
    float release = 0.03f;
    int64_t sampleRate = AudioClip::DEFAULT_SAMPLE_RATE;
    std::vector<MusicTrack> tracks;
    void Reflect(Reflector& r);
    void Validate(std::vector<std::string>& errors) const;
};

class MusicSynthesizer {
public:
    // False, with the bad token in error, for a sequence that does not parse.
    static bool ParseNotes(const std::string& text, std::vector<MusicNote>& out, std::string& error);
    // The frequency of a note such as "A4" (440 Hz) or "C#5"; 0 when it is not one.
    static double NoteFrequency(const std::string& name);
    static std::vector<int16_t> Synthesize(const MusicParameters& p);
    static constexpr double MAX_SECONDS = 600;
};

}  // namespace engine

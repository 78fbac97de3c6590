/*
 * Checks generated sound by its samples: length, level and repeatability for effects, note pitches
 * and timing for music. It then loads sounds as clips through the asset database, which runs the
 * same kind of content from JSON files, including broken ones. Most expected values follow from
 * duration times sample rate.
 */
#include <cmath>
#include <fstream>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/assets/MusicSynthesizer.hpp"
#include "engine/assets/SoundSynthesizer.hpp"
#include "engine/audio/AudioClip.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

class SynthesisTest : public testing_support::EngineTest {};

TEST_F(SynthesisTest, SoundEffectIsDeterministicWithTheRightLength) {
    for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Sawtooth, Waveform::Noise}) {
        SoundEffectParameters p;
        p.wave = w;
        p.duration = 0.25f;
        p.sampleRate = 22050;
        p.frequencyEnd = 110;
        const auto a = SoundSynthesizer::Synthesize(p);
        const auto b = SoundSynthesizer::Synthesize(p);
        EXPECT_EQ(a.size(), 5513u) << static_cast<int>(w);  // round(0.25 x 22050)
        EXPECT_EQ(a, b) << static_cast<int>(w);
        int peak = 0;
        for (int16_t s : a) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 1000) << "audible";
        // The volume is the ceiling of the level: at volume 1 a sample may reach 32767.
        EXPECT_LE(peak, static_cast<int>(std::lround(p.volume * 32767)));
        EXPECT_EQ(a.front(), 0) << "the attack starts from silence";
    }
    // Equal in everything but the seed, so a difference in the samples can come only from it.
    SoundEffectParameters noise;
    noise.wave = Waveform::Noise;
    auto other = noise;
    other.seed = 2;
    EXPECT_NE(SoundSynthesizer::Synthesize(noise), SoundSynthesizer::Synthesize(other));
}

TEST_F(SynthesisTest, EnvelopeShapesTheLevel) {
    SoundEffectParameters p;
    p.wave = Waveform::Square;  // constant magnitude: the envelope shows directly
    p.duration = 1;
    p.sampleRate = 10000;
    p.attack = 0.1f;
    p.decay = 0.1f;
    p.sustain = 0.5f;
    p.release = 0.2f;
    p.volume = 1;
    const auto s = SoundSynthesizer::Synthesize(p);
    // Reads the sample at time t and scales it to 0..1. At 10000 samples a second, 0.05 s is
    // sample 500.
    auto level = [&](double t) { return std::abs(s[static_cast<size_t>(t * 10000)]) / 32767.0; };
    EXPECT_NEAR(level(0.05), 0.5, 0.01);   // half way up the attack
    EXPECT_NEAR(level(0.1), 1.0, 0.01);    // the peak
    EXPECT_NEAR(level(0.15), 0.75, 0.01);  // half way down the decay
    EXPECT_NEAR(level(0.5), 0.5, 0.01);    // sustain
    // The release takes the last 0.2 s, from 0.8 to 1.0, so at 0.9 the sustain level of 0.5 has
    // fallen by half.
    EXPECT_NEAR(level(0.9), 0.25, 0.01);   // half way through the release
}

TEST_F(SynthesisTest, NotesAndMusicLength) {
    EXPECT_DOUBLE_EQ(MusicSynthesizer::NoteFrequency("A4"), 440.0);
    EXPECT_NEAR(MusicSynthesizer::NoteFrequency("C4"), 261.6256, 1e-3);
    EXPECT_NEAR(MusicSynthesizer::NoteFrequency("A#4"), MusicSynthesizer::NoteFrequency("Bb4"), 1e-9);
    // 0 marks a name that is not a note: H is no note letter here, and C alone lacks its octave.
    EXPECT_EQ(MusicSynthesizer::NoteFrequency("H4"), 0.0);
    EXPECT_EQ(MusicSynthesizer::NoteFrequency("C"), 0.0);

    MusicParameters p;
    p.tempo = 120;  // half a second a beat
    p.sampleRate = 8000;
    // Each entry is a note and its length in beats, with R as a rest. The first track has 1 + 1 +
    // 2 = 4 beats, which is 2 s or 16000 samples.
    p.tracks = {{Waveform::Square, 0.3f, 0.5f, "C4:1 R:1 E4:2"}, {Waveform::Triangle, 0.3f, 0.5f, "C3:1"}};
    const auto pcm = MusicSynthesizer::Synthesize(p);
    EXPECT_EQ(pcm.size(), 16000u);  // the longest track: 4 beats
    EXPECT_EQ(pcm, MusicSynthesizer::Synthesize(p));
    // The rest is silent.
    int restPeak = 0;
    // One beat is 4000 samples, so the rest covers 4000 to 7999. The second track has ended by
    // then and adds nothing.
    for (size_t i = 4000; i < 8000; ++i) restPeak = std::max(restPeak, std::abs(static_cast<int>(pcm[i])));
    EXPECT_EQ(restPeak, 0);

    std::vector<MusicNote> notes;
    std::string bad;
    EXPECT_FALSE(MusicSynthesizer::ParseNotes("C4:1 X9:1", notes, bad));
    EXPECT_EQ(bad, "X9:1");
    // A note must last longer than zero beats.
    EXPECT_FALSE(MusicSynthesizer::ParseNotes("C4:0", notes, bad));
}

TEST_F(SynthesisTest, ContentSoundsLoadAsClips) {
    auto* blip = AssetDatabase::Load<AudioClip>("audio/blip.json");
    ASSERT_NE(blip, nullptr);
    EXPECT_EQ(blip->SampleCount(), static_cast<size_t>(std::lround(0.12 * 44100)));
    EXPECT_NEAR(blip->Length(), 0.12f, 1e-4f);
    auto* theme = AssetDatabase::Load<AudioClip>("audio/menu_theme.json");
    ASSERT_NE(theme, nullptr);
    // 16 beats at 112 a minute, about 8.57 s.
    EXPECT_NEAR(theme->Length(), 16 * 60.0f / 112.0f, 1e-3f);
}

TEST_F(SynthesisTest, BrokenSourcesAreReportedAndSkipped) {
    const std::string dir = testing::TempDir();
    // Kept so that the root, which all tests share, can be put back at the end.
    const std::string previous = AssetDatabase::ContentRoot();
    AssetDatabase::SetContentRoot(dir);
    {
        // The unnamed stream closes at the end of the statement, so the file is complete before it
        // is loaded.
        std::ofstream(dir + "/bad_effect.json") << R"({"type": "SoundEffect", "duration": 0, "wave": "organ"})";
        std::ofstream(dir + "/bad_music.json") << R"({"type": "Music", "tracks": [{"notes": "C4:1 Q2:1"}]})";
    }
    EXPECT_EQ(AssetDatabase::Load<AudioClip>("bad_effect.json"), nullptr);
    EXPECT_EQ(AssetDatabase::Load<AudioClip>("bad_music.json"), nullptr);
    // The first note is valid, so the message must pick out the second and name its track.
    EXPECT_TRUE(log.Contains("Content error: bad_music.json: tracks[0].notes: bad note \"Q2:1\""));
    AssetDatabase::SetContentRoot(previous);
}

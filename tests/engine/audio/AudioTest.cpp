/*
 * Drives audio sources frame by frame and reads the outcome from the null backend, which plays
 * nothing but records each event. Sources start voices through AudioSystem, and the tests check
 * their state, volume and records. Frames last 1/64 of a second, so clip lengths turn into exact
 * frame counts. The last two tests use a backend of their own to check what the record log keeps.
 */
#include <memory>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSettings.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/JsonReader.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
// A clip of the given length in seconds at 1000 samples a second.
AudioClip* MakeClip(const std::string& path, float seconds) {
    // A length of 0.25 gives 250 samples. Their value does not matter to the null backend, only
    // their number does.
    auto clip = std::make_unique<AudioClip>(1000, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 100));
    // The database takes ownership, so the returned pointer stays good until the assets are
    // cleared. The clip is named after its file: sfx/hit.json becomes "hit".
    return static_cast<AudioClip*>(AssetDatabase::Add(path, std::move(clip)));
}
}  // namespace

class AudioTest : public testing_support::EngineTest {
protected:
    // Asks AudioSystem on every call instead of keeping the pointer, because a reset may replace
    // the backend.
    NullAudioBackend& Null() {
        NullAudioBackend* n = AudioSystem::Null();
        EXPECT_NE(n, nullptr) << "headless runs use the null backend";
        return *n;
    }
    AudioSource* Source(AudioClip* clip, float volume = 1) {
        auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->SetVolume(volume);
        return s;
    }
};

TEST_F(AudioTest, SourcePlaysPausesResumesAndStops) {
    AudioSource* s = Source(MakeClip("sfx/hit.json", 1.0f), 0.5f);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    auto plays = Null().Records(AudioRecord::Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "hit");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);

    Frames(16);  // a quarter second
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    // A full second, as long as the clip itself: if paused time counted, the voice would be over
    // before the second Play.
    Frames(64);  // paused time does not count
    s->Play();   // resumes where it was
    EXPECT_TRUE(s->IsPlaying());
    // Play on a paused source continues the same voice, so the log gains a Resume and no second
    // Play.
    EXPECT_EQ(Null().Records(AudioRecord::Kind::Play).size(), 1u);
    EXPECT_EQ(Null().Records(AudioRecord::Kind::Resume).size(), 1u);

    // 16 + 40 frames make 0.875 s, still inside the one-second clip.
    Frames(40);
    EXPECT_TRUE(s->IsPlaying());
    Frames(10);  // 16 + 50 frames of 1/64 s: past the end
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Null().Records(AudioRecord::Kind::Finish).size(), 1u);

    s->Play();
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Null().Records(AudioRecord::Kind::Stop).size(), 1u);
}

TEST_F(AudioTest, PlaysWhileGameTimeStandsStill) {
    AudioSource* s = Source(MakeClip("sfx/jingle.json", 0.5f));
    Time::SetTimeScale(0);
    s->Play();
    // 20 frames are 0.3125 s, short of the clip's 0.5 s.
    Frames(20);
    EXPECT_TRUE(s->IsPlaying());
    Frames(20);  // 40/64 s of real time > 0.5 s
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, LoopingSourceNeverFinishes) {
    AudioSource* s = Source(MakeClip("music/theme.json", 0.25f));
    s->SetLoop(true);
    s->Play();
    // 3.125 s, more than twelve times the length of the clip.
    Frames(200);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_TRUE(Null().Records(AudioRecord::Kind::Finish).empty());
}

TEST_F(AudioTest, GlobalVolumeAppliesToEffectsAndMusic) {
    AudioSource* music = Source(MakeClip("music/theme.json", 5), 0.8f);
    music->SetLoop(true);
    music->Play();
    AudioSource::PlayClipAtPoint(MakeClip("sfx/shot.json", 5), {1, 2, 0}, 0.3f);
    auto plays = Null().Records(AudioRecord::Kind::Play);
    ASSERT_EQ(plays.size(), 2u);
    // Records stand in the order of playing, so the music comes first. The voice numbers let the
    // volume of each sound be asked for later.
    const uint32_t musicVoice = plays[0].voice, shotVoice = plays[1].voice;
    EXPECT_EQ(plays[1].position, Vector3(1, 2, 0));

    AudioListener::SetVolume(0);
    EXPECT_FLOAT_EQ(Null().Volume(musicVoice), 0);
    EXPECT_FLOAT_EQ(Null().Volume(shotVoice), 0);
    EXPECT_TRUE(music->IsPlaying()) << "muting does not stop anything";

    AudioSource::PlayClipAtPoint(MakeClip("sfx/shot2.json", 1), {0, 0, 0}, 0.3f);
    EXPECT_FLOAT_EQ(Null().Records(AudioRecord::Kind::Play).back().volume, 0) << "new sounds start muted";

    // The backend holds the product of source and listener volume: 0.8 x 0.5 = 0.4 and 0.3 x 0.5 =
    // 0.15. The source volumes survived the mute, or these products would be zero.
    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(Null().Volume(musicVoice), 0.4f);
    EXPECT_FLOAT_EQ(Null().Volume(shotVoice), 0.15f);
    // A change on the source is multiplied by the listener volume as well: 1 x 0.5.
    music->SetVolume(1);
    EXPECT_FLOAT_EQ(Null().Volume(musicVoice), 0.5f);
}

TEST_F(AudioTest, SwitchingTheObjectOffStopsItsSound) {
    AudioSource* s = Source(MakeClip("sfx/long.json", 10));
    s->Play();
    s->GetGameObject()->SetActive(false);
    EXPECT_EQ(Null().AliveCount(), 0);
    // Play on an inactive object logs a message and starts no voice, so the count stays at zero.
    s->Play();
    EXPECT_TRUE(log.Contains("Can not play a disabled audio source"));
    EXPECT_EQ(Null().AliveCount(), 0);

    s->GetGameObject()->SetActive(true);
    s->Play();
    Destroy(s->GetGameObject());
    // Runs a frame after Destroy, before the voices are counted.
    Frame();
    EXPECT_EQ(Null().AliveCount(), 0);
}

TEST_F(AudioTest, ResetRestoresAFreshState) {
    // Leaves the listener muted and a ten-second sound running, so that volume, records and voices
    // all have something to reset.
    AudioListener::SetVolume(0);
    AudioSource::PlayClipAtPoint(MakeClip("sfx/a.json", 10), {}, 1);
    Application::Reset();
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1);
    EXPECT_TRUE(Null().Records().empty());
    EXPECT_EQ(Null().AliveCount(), 0);
}

TEST_F(AudioTest, SourceReadsItsContentFields) {
    // Loaded beforehand, so the source must end up with this very pointer: the path in its JSON
    // leads to the cached clip and not to a second copy.
    auto* clip = AssetDatabase::Load<AudioClip>("audio/blip.json");
    ASSERT_NE(clip, nullptr);
    auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
    nlohmann::json j = {{"clip", "audio/blip.json"}, {"volume", 0.3}, {"loop", true}};
    AssetLoadContext ctx("inline");
    JsonReader reader(j, ctx, true);
    s->Reflect(reader);
    ASSERT_TRUE(ctx.Ok());
    EXPECT_EQ(s->Clip(), clip);
    EXPECT_FLOAT_EQ(s->Volume(), 0.3f);
    EXPECT_TRUE(s->Loop());
}

TEST_F(AudioTest, NewConfigurationStopsEverySound) {
    AudioSource* s = Source(MakeClip("music/theme.json", 5));
    s->SetLoop(true);
    s->Play();
    // A copy: changing c has no effect until it is passed to Reset.
    AudioConfiguration c = AudioSettings::GetConfiguration();
    EXPECT_EQ(c.speakerMode, SpeakerMode::Stereo);
    EXPECT_EQ(c.sampleRate, 44100);
    c.sampleRate = 22050;
    c.dspBufferSize = 256;
    ASSERT_TRUE(AudioSettings::Reset(c));
    EXPECT_FALSE(s->IsPlaying()) << "sources must be played again";
    EXPECT_EQ(AudioSettings::OutputSampleRate(), 22050);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());

    ASSERT_TRUE(AudioSettings::SetDSPBufferSize(256, 4));
    EXPECT_EQ(AudioSettings::DspBufferCount(), 4);
    // A refused size returns false.
    EXPECT_FALSE(AudioSettings::SetDSPBufferSize(300, 4));
    // c still holds the buffer size of 256 set above, which is why the refusal reports it. The
    // rate and buffer size in use stay as they were.
    c.sampleRate = 100;
    EXPECT_FALSE(AudioSettings::Reset(c));
    EXPECT_TRUE(log.Contains("Audio configuration refused: 100 Hz, buffer 256, 32 voices"));
    EXPECT_EQ(AudioSettings::GetConfiguration().sampleRate, 22050);
    EXPECT_EQ(AudioSettings::GetConfiguration().dspBufferSize, 256);

    // The configuration is global, and the application reset brings back its defaults.
    Application::Reset();
    EXPECT_EQ(AudioSettings::GetConfiguration(), AudioConfiguration{});
}

TEST_F(AudioTest, WithoutAnAudioDeviceSoundFallsBackToTheNullBackend) {
    // The driver name must be in the environment before the first sound opens the device.
    // AudioSystem::Reset below drops the backend in use, so that the next Play has to choose
    // again.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ApplicationOptions windowed;
    windowed.headless = false;
    Application::Configure(windowed);
    AudioSystem::Reset();
    AudioSource* s = Source(MakeClip("sfx/x.json", 1));
    s->Play();
    AudioSource::PlayClipAtPoint(s->Clip(), {}, 1);
    int lines = 0;
    // rfind with position 0 matches only at the start of the text, so this counts lines that begin
    // with the message. Two sounds are played but one line is expected: the fallback is reported
    // once, not per sound.
    for (const auto& e : log.Entries())
        if (e.text.rfind("No audio device available, playing silently: ", 0) == 0) ++lines;
    EXPECT_EQ(lines, 1);
    ASSERT_NE(AudioSystem::Null(), nullptr);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(AudioSystem::Null()->Records(AudioRecord::Kind::Play).size(), 2u);
    // The environment belongs to the whole process, and later tests would inherit the driver name.
    unsetenv("SDL_AUDIODRIVER");
}

// A headless run plays sounds for as long as it runs: the record log keeps the latest
// ones, in order, and a record's clip name outlives the clip it came from.
TEST_F(AudioTest, TheRecordLogKeepsTheLatestPlaysAndTheirNamesOutliveTheClips) {
    NullAudioBackend backend;
    {
        // The clip is destroyed at the end of this block, so the record read afterwards must hold
        // a name that does not depend on it. The long name keeps its characters on the heap, where
        // a dangling view would not go unnoticed by memory checkers.
        auto first = std::make_unique<AudioClip>();
        first->SetIdentity("sfx/long.json", "a long clip name that no short string holds");
        backend.Play(*first, 1, false, {});
    }
    EXPECT_EQ(backend.Records().front().clip, "a long clip name that no short string holds");
    AudioClip* hit = MakeClip("sfx/hit.json", 1.0f);
    const size_t plays = NullAudioBackend::MAX_RECORDS + 10;
    std::vector<uint32_t> voices;
    for (size_t i = 0; i < plays; ++i) voices.push_back(backend.Play(*hit, 1, false, {}));
    const auto& records = backend.Records();
    ASSERT_LE(records.size(), NullAudioBackend::MAX_RECORDS);
    // The log may drop old records in bulk when it is full, so its size is only held between half
    // the maximum and the maximum.
    ASSERT_GE(records.size(), NullAudioBackend::MAX_RECORDS / 2);
    EXPECT_EQ(records.back().voice, voices.back()) << "the latest kept";
    // Voice numbers rise by one per play, so a lost or misplaced record would show as a gap.
    for (size_t i = 1; i < records.size(); ++i) ASSERT_EQ(records[i].voice, records[i - 1].voice + 1) << "in order";
    EXPECT_EQ(records.back().clip, "hit");
}

// Clip names are kept in the backend's own room first and on the heap once it is full:
// every record's name reads as played, the first ones' as well as the last ones'.
TEST_F(AudioTest, ClipNamesStayReadableWhenMoreArePlayedThanTheBackendKeepsRoomFor) {
    NullAudioBackend backend;
    std::vector<std::unique_ptr<AudioClip>> clips;
    constexpr int NAMES = 600;  // long names, far beyond the backend's own room
    for (int i = 0; i < NAMES; ++i) {
        clips.push_back(std::make_unique<AudioClip>());
        const std::string name = "a clip name long enough to need room of its own #" + std::to_string(i);
        clips.back()->SetIdentity("sfx/" + std::to_string(i) + ".json", name);
        backend.Play(*clips.back(), 1, false, {});
    }
    // Plays the same clips again: record i and record i + 600 then carry the same name, which the
    // check below reads through i % NAMES.
    for (int i = 0; i < NAMES; ++i) backend.Play(*clips[static_cast<size_t>(i)], 1, false, {});  // kept ones again
    const auto plays = backend.Records(AudioRecord::Kind::Play);
    ASSERT_EQ(plays.size(), 2u * NAMES);
    for (int i = 0; i < 2 * NAMES; ++i)
        ASSERT_EQ(plays[static_cast<size_t>(i)].clip,
                  "a clip name long enough to need room of its own #" + std::to_string(i % NAMES))
            << i;
    // Compares addresses and not text: both records must point at the same stored characters.
    EXPECT_EQ(plays[0].clip.data(), plays[NAMES].clip.data()) << "a name is kept once";
}

/*
 * Plays clips through the real mixer backend on a driver that makes no sound, and checks voices by
 * the numbers Play returns, where 0 means that nothing was started. The fixture opens a backend
 * for each test, and the last test opens its own because the configuration must be set first.
 */
#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSettings.hpp"
#include "engine/audio/MixerAudioBackend.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

// The SDL2_mixer backend on SDL's silent "dummy" audio driver.
class MixerAudioBackendTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SDL reads the variable when audio is opened, so it has to be set before Open.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend_ = MixerAudioBackend::Open(error);
        if (!backend_) GTEST_SKIP() << "no dummy audio driver: " << error;
    }
    void TearDown() override {
        // Closes the backend before the engine's own teardown runs.
        backend_.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<MixerAudioBackend> backend_;
};

TEST_F(MixerAudioBackendTest, VoicesLiveUntilStopped) {
    // Five seconds of sound, so that no voice ends by itself during the test.
    AudioClip clip(22050, std::vector<int16_t>(22050 * 5, 1000));  // resampled to the device rate
    const uint32_t a = backend_->Play(clip, 0.5f, false, {});
    const uint32_t b = backend_->Play(clip, 1.0f, true, {});
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(backend_->IsAlive(a));
    backend_->Pause(a);
    EXPECT_TRUE(backend_->IsAlive(a)) << "a paused voice is still alive";
    backend_->Resume(a);
    backend_->SetVolume(b, 0.2f);
    backend_->Stop(a);
    EXPECT_FALSE(backend_->IsAlive(a));
    EXPECT_TRUE(backend_->IsAlive(b));
    backend_->Update(0.016f);
    backend_->StopAll();
    EXPECT_FALSE(backend_->IsAlive(b));
}

TEST_F(MixerAudioBackendTest, ManyVoicesGetMoreChannels) {
    AudioClip clip(44100, std::vector<int16_t>(44100 * 5, 500));
    std::vector<uint32_t> voices;
    // More than the 32 voices of the default configuration, and all of them must be alive at once.
    for (int i = 0; i < 40; ++i) voices.push_back(backend_->Play(clip, 0.1f, false, {}));
    for (uint32_t v : voices) EXPECT_TRUE(backend_->IsAlive(v));
}

TEST_F(MixerAudioBackendTest, EmptyClipDoesNotPlay) {
    AudioClip empty(44100, {});
    EXPECT_EQ(backend_->Play(empty, 1, false, {}), 0u);
}

TEST(MixerAudioBackendConfigurationTest, OpensWithTheConfiguredLayout) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioConfiguration c;
    c.speakerMode = SpeakerMode::Mono;
    c.sampleRate = 22050;
    c.dspBufferSize = 256;
    ASSERT_TRUE(AudioSettings::Reset(c));
    std::string error;
    auto backend = MixerAudioBackend::Open(error);
    if (!backend) GTEST_SKIP() << "no dummy audio driver: " << error;
    // The clip has twice the sample rate of the device, so it must be converted to play.
    AudioClip clip(44100, std::vector<int16_t>(4410, 700));
    EXPECT_NE(backend->Play(clip, 1, false, {}), 0u);
    // The settings are global and would otherwise shape the backends of later tests.
    AudioSettings::RestoreDefaults();
}

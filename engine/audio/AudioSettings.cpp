/*
 * Checks and stores the audio configuration and has the device reopened when it changes. Both
 * setters copy the current configuration, change one field and go through Reset, so one check
 * covers them and a refused value leaves the old settings in force. MixerAudioBackend reads the
 * stored values when it next opens.
 */
#include "engine/audio/AudioSettings.hpp"

#include <string>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"

namespace engine {

int AudioSettings::ChannelCount(SpeakerMode mode) {
    switch (mode) {
        case SpeakerMode::Mono: return 1;
        case SpeakerMode::Stereo: return 2;
        case SpeakerMode::Quad: return 4;
        case SpeakerMode::Surround: return 6;  // five speakers: a 5.1 device without its sub
        case SpeakerMode::Mode5point1: return 6;
        case SpeakerMode::Mode7point1: return 8;
    }
    return 2;
}

bool AudioSettings::Reset(const AudioConfiguration& config) {
    // A power of two has a single bit set, so removing its lowest set bit leaves 0: 1024 & 1023 is
    // 0, while 1000 & 999 is 992.
    const bool powerOfTwo = config.dspBufferSize > 0 && (config.dspBufferSize & (config.dspBufferSize - 1)) == 0;
    if (config.sampleRate < 8000 || config.sampleRate > 192000 || !powerOfTwo || config.dspBufferSize < 64 ||
        config.dspBufferSize > 8192 || config.numRealVoices < 1 || config.numVirtualVoices < config.numRealVoices) {
        Log::Warning("Audio configuration refused: " + std::to_string(config.sampleRate) + " Hz, buffer " +
                     std::to_string(config.dspBufferSize) + ", " + std::to_string(config.numRealVoices) + " voices");
        return false;
    }
    config_ = config;
    AudioSystem::Reopen();
    return true;
}

bool AudioSettings::SetOutputSampleRate(int rate) {
    AudioConfiguration c = config_;
    c.sampleRate = rate;
    return Reset(c);
}

bool AudioSettings::SetDSPBufferSize(int bufferLength, int numBuffers) {
    if (numBuffers < 1) {
        Log::Warning("Audio configuration refused: " + std::to_string(numBuffers) + " buffers");
        return false;
    }
    AudioConfiguration c = config_;
    c.dspBufferSize = bufferLength;
    const int before = bufferCount_;
    bufferCount_ = numBuffers;
    if (!Reset(c)) {
        bufferCount_ = before;
        return false;
    }
    return true;
}

// Nothing is reopened here: AudioSystem::Reset has already dropped the backend when it calls this.
void AudioSettings::RestoreDefaults() {
    config_ = AudioConfiguration{};
    bufferCount_ = 4;
}

}  // namespace engine

#pragma once
// The audio configuration: speaker mode, output sample rate, DSP buffer size and voice
// counts. Changing it (Reset, SetOutputSampleRate, SetDSPBufferSize) reopens the
// audio device with the new settings, which stops every sound: sources must be played
// again. Headless runs keep the configuration without a device.
namespace engine {

enum class SpeakerMode { Mono, Stereo, Quad, Surround, Mode5point1, Mode7point1 };

struct AudioConfiguration {
    SpeakerMode speakerMode = SpeakerMode::Stereo;
    int sampleRate = 44100;
    int dspBufferSize = 1024;  // sample frames per buffer
    int numRealVoices = 32;
    int numVirtualVoices = 512;
    bool operator==(const AudioConfiguration&) const = default;
};

class AudioSettings {
public:
    static const AudioConfiguration& GetConfiguration() { return config_; }
    // False (logged, nothing changed) for a rate outside [8000, 192000], a buffer that
    // is not a power of two in [64, 8192] or a voice count below 1.
    static bool Reset(const AudioConfiguration& config);

    static int OutputSampleRate() { return config_.sampleRate; }
    static bool SetOutputSampleRate(int rate);
    static int DspBufferCount() { return bufferCount_; }
    static bool SetDSPBufferSize(int bufferLength, int numBuffers);

    // Output channels of a speaker mode.
    static int ChannelCount(SpeakerMode mode);
    // The audio module's reset: the default configuration.
    static void RestoreDefaults();

private:
    static inline AudioConfiguration config_{};
    static inline int bufferCount_ = 4;
};

}  // namespace engine

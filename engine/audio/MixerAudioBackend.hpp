#pragma once
// Voices on SDL2_mixer channels: each clip is converted once to the device's format
// (16-bit at the device's rate and channel count) and kept as a chunk; a voice is a channel with
// the id of the play that claimed it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.hpp"

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend : public AudioBackend {
public:
    // Null (with the reason in error) when no audio device can be opened.
    static std::unique_ptr<MixerAudioBackend> Open(std::string& error);
    ~MixerAudioBackend() override;

    uint32_t Play(const AudioClip& clip, float volume, bool loop, Vector3 position) override;
    void Stop(uint32_t voice) override;
    void Pause(uint32_t voice) override;
    void Resume(uint32_t voice) override;
    void SetVolume(uint32_t voice, float volume) override;
    // A running voice keeps its looping; the change applies to its next play.
    void SetLoop(uint32_t voice, bool loop) override;
    bool IsAlive(uint32_t voice) const override;
    void Update(float unscaledDeltaTime) override;
    void StopAll() override;
    // The clips converted to the device's format that no channel plays.
    size_t ReleaseIdleClipData() override;

private:
    MixerAudioBackend() = default;
    struct Converted {
        std::vector<int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int ChannelOf(uint32_t voice) const;

    int rate_ = 44100;
    int channels_ = 2;
    std::map<uint64_t, Converted> chunks_;
    std::vector<uint32_t> owners_;  // per channel: the voice playing on it, 0 when free
    uint32_t next_ = 1;
};

}  // namespace engine

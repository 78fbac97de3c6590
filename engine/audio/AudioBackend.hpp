#pragma once
// Where voices play: the SDL2_mixer device, or the null backend of headless runs and
// tests. A voice is one playing clip; its id is never reused. Volumes given here are
// final (the global volume already applied).
#include <cstddef>
#include <cstdint>

#include "engine/core/Math.hpp"

namespace engine {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // 0 when the clip could not play.
    virtual uint32_t Play(const AudioClip& clip, float volume, bool loop, Vector3 position) = 0;
    virtual void Stop(uint32_t voice) = 0;
    virtual void Pause(uint32_t voice) = 0;
    virtual void Resume(uint32_t voice) = 0;
    virtual void SetVolume(uint32_t voice, float volume) = 0;
    virtual void SetLoop(uint32_t voice, bool loop) = 0;
    // Playing or paused, not yet finished or stopped.
    virtual bool IsAlive(uint32_t voice) const = 0;
    // Once a frame with the frame's real (unscaled) time.
    virtual void Update(float unscaledDeltaTime) = 0;
    virtual void StopAll() = 0;
    // Frees what the backend made from clips that no voice plays now (it is made again
    // when they play next); returns how many clips it freed.
    virtual size_t ReleaseIdleClipData() { return 0; }
};

}  // namespace engine

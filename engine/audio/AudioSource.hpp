#pragma once
// A component that plays one clip: play, pause, resume, stop, looping and a volume of
// its own (times the global volume). It plays in real time, also while game time
// stands still. Play on a paused source resumes it; on a playing one it starts over.
// Switching the object off or destroying it stops the sound.
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    AudioClip* Clip() const { return clip; }
    void SetClip(AudioClip* c);
    float Volume() const { return volume; }
    void SetVolume(float v);
    bool Loop() const { return loop; }
    void SetLoop(bool l);

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Playing and not paused.
    bool IsPlaying() const;
    bool IsPaused() const;

    static void PlayClipAtPoint(const AudioClip* clip, Vector3 position, float volume = 1);

    void Reflect(Reflector& r) override;
    void OnDisable() override;
    void OnDestroy() override;

    // Content fields.
    AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;

private:
    uint32_t voice_ = 0;
    bool paused_ = false;
};

}  // namespace engine

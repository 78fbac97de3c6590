#pragma once
// The voices of the game on the backend in use: SDL2_mixer in a windowed run, the
// null backend headless or when no audio device opens (said once in the log). Voices
// play in real time, so sound goes on while game time stands still.
#include <cstddef>
#include <cstdint>

#include "engine/core/Math.hpp"

namespace engine {

class AudioBackend;
class AudioClip;
class NullAudioBackend;

class AudioSystem {
public:
    // Opens the backend on first use.
    static AudioBackend& Backend();
    // The null backend when it is the one in use, else null.
    static NullAudioBackend* Null();

    // A fire-and-forget sound at a point (2D: the point is kept, not attenuated).
    static void PlayClipAtPoint(const AudioClip* clip, Vector3 position, float volume = 1);

    // Voices at a volume of their own, scaled by the global volume.
    static uint32_t PlayVoice(const AudioClip& clip, float volume, bool loop, Vector3 position);
    static void StopVoice(uint32_t voice);
    static void PauseVoice(uint32_t voice);
    static void ResumeVoice(uint32_t voice);
    static void SetVoiceVolume(uint32_t voice, float volume);
    static void SetVoiceLoop(uint32_t voice, bool loop);
    static bool IsVoiceAlive(uint32_t voice);

    // The global volume changed.
    static void ApplyListenerVolume();
    // The configuration changed: every voice stops and the device opens again with the
    // new settings on next use.
    static void Reopen();

    // Frees the device copies of clips that nothing plays (made again on their next
    // play); the number freed. Opens no device.
    static size_t ReleaseIdleClipData();

    // Audio module.
    static void Update(float unscaledDeltaTime);
    static void Reset();
};

}  // namespace engine

/*
 * Drives one AudioSystem voice at a time through its id in voice_, where 0 means none. The id can
 * outlive its sound, so the state queries ask AudioSystem whether the voice is alive rather than
 * only test the id. The pause flag is kept here because a paused voice still counts as alive.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource);

void AudioSource::Reflect(Reflector& r) {
    r("clip", clip);
    r("volume", volume);
    r("loop", loop);
}

void AudioSource::SetClip(AudioClip* c) {
    // Setting the same clip again leaves a running sound alone; a different one stops it.
    if (c == clip) return;
    Stop();
    clip = c;
}

void AudioSource::SetVolume(float v) {
    volume = Mathf::Clamp01(v);
    // Without a live voice this call changes nothing, and the next Play takes the stored volume.
    AudioSystem::SetVoiceVolume(voice_, volume);
}

void AudioSource::SetLoop(bool l) {
    loop = l;
    AudioSystem::SetVoiceLoop(voice_, loop);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    // A paused voice that is gone, as after a device reopen, falls through and starts from the
    // beginning.
    if (paused_ && AudioSystem::IsVoiceAlive(voice_)) {
        UnPause();
        return;
    }
    Stop();
    if (!clip) return;
    voice_ = AudioSystem::PlayVoice(*clip, volume, loop, GetTransform()->Position());
}

void AudioSource::Pause() {
    if (paused_ || !AudioSystem::IsVoiceAlive(voice_)) return;
    AudioSystem::PauseVoice(voice_);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    AudioSystem::ResumeVoice(voice_);
}

void AudioSource::Stop() {
    if (voice_ != 0) AudioSystem::StopVoice(voice_);
    voice_ = 0;
    paused_ = false;
}

bool AudioSource::IsPlaying() const { return !paused_ && AudioSystem::IsVoiceAlive(voice_); }

bool AudioSource::IsPaused() const { return paused_ && AudioSystem::IsVoiceAlive(voice_); }

void AudioSource::PlayClipAtPoint(const AudioClip* c, Vector3 position, float v) {
    AudioSystem::PlayClipAtPoint(c, position, v);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine

#include "engine/audio/AudioSystem.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/MixerAudioBackend.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

struct Voice {
    uint32_t id;
    float volume;
};

struct AudioState {
    std::unique_ptr<AudioBackend> backend;
    NullAudioBackend* null = nullptr;
    std::vector<Voice> voices;
};

AudioState& S() {
    static AudioState s;
    return s;
}

Voice* Find(uint32_t id) {
    for (auto& v : S().voices)
        if (v.id == id) return &v;
    return nullptr;
}

}  // namespace

AudioBackend& AudioSystem::Backend() {
    auto& s = S();
    if (s.backend) return *s.backend;
    if (!Application::IsHeadless()) {
        std::string error;
        s.backend = MixerAudioBackend::Open(error);
        if (!s.backend) Log::Warning("No audio device available, playing silently: " + error);
    }
    if (!s.backend) {
        auto null = std::make_unique<NullAudioBackend>();
        s.null = null.get();
        s.backend = std::move(null);
    }
    return *s.backend;
}

NullAudioBackend* AudioSystem::Null() {
    Backend();
    return S().null;
}

void AudioSystem::PlayClipAtPoint(const AudioClip* clip, Vector3 position, float volume) {
    if (!clip) return;
    PlayVoice(*clip, volume, false, position);
}

uint32_t AudioSystem::PlayVoice(const AudioClip& clip, float volume, bool loop, Vector3 position) {
    volume = Mathf::Clamp01(volume);
    const uint32_t id = Backend().Play(clip, volume * AudioListener::Volume(), loop, position);
    if (id != 0) S().voices.push_back({id, volume});
    return id;
}

void AudioSystem::StopVoice(uint32_t voice) {
    if (!Find(voice)) return;
    Backend().Stop(voice);
    std::erase_if(S().voices, [&](const Voice& v) { return v.id == voice; });
}

void AudioSystem::PauseVoice(uint32_t voice) {
    if (Find(voice)) Backend().Pause(voice);
}

void AudioSystem::ResumeVoice(uint32_t voice) {
    if (Find(voice)) Backend().Resume(voice);
}

void AudioSystem::SetVoiceVolume(uint32_t voice, float volume) {
    Voice* v = Find(voice);
    if (!v) return;
    v->volume = Mathf::Clamp01(volume);
    Backend().SetVolume(voice, v->volume * AudioListener::Volume());
}

void AudioSystem::SetVoiceLoop(uint32_t voice, bool loop) {
    if (Find(voice)) Backend().SetLoop(voice, loop);
}

bool AudioSystem::IsVoiceAlive(uint32_t voice) { return Find(voice) && Backend().IsAlive(voice); }

void AudioSystem::ApplyListenerVolume() {
    auto& s = S();
    if (!s.backend) return;
    for (const Voice& v : s.voices) s.backend->SetVolume(v.id, v.volume * AudioListener::Volume());
}

void AudioSystem::Update(float unscaledDeltaTime) {
    auto& s = S();
    if (!s.backend) return;
    s.backend->Update(unscaledDeltaTime);
    std::erase_if(s.voices, [&](const Voice& v) { return !s.backend->IsAlive(v.id); });
}

void AudioSystem::Reset() {
    auto& s = S();
    s.voices.clear();
    s.backend.reset();
    s.null = nullptr;
    AudioListener::Reset();
}

}  // namespace engine

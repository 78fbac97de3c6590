#include "engine/audio/AudioSystem.hpp"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSettings.hpp"
#include "engine/audio/MixerAudioBackend.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

// The system's own voice ids never repeat in a process run, also across a reopened
// device whose backend counts from 1 again.
struct Voice {
    uint32_t id;
    uint32_t backendId;
    float volume;
};

constexpr size_t VOICES_RESERVED = 256;

struct AudioState {
    std::unique_ptr<AudioBackend> backend;
    NullAudioBackend* null = nullptr;
    std::vector<Voice> voices;
    uint32_t nextId = 1;
    bool exiting = false;  // the device was closed at exit: nothing opens it again
};

AudioState& S() {
    // Never destroyed: objects still alive at exit are torn down after static
    // destructors may already have run (see SceneManager), and their hooks use this.
    static AudioState& s = *new AudioState;
    return s;
}

// The device is closed as the process ends, before the clips it may still be playing
// are freed by static destructors; later stops find no voice, later plays go silent.
void CloseAtExit() {
    auto& s = S();
    s.exiting = true;
    s.voices.clear();
    s.backend.reset();
    s.null = nullptr;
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
    if (!Application::IsHeadless() && !s.exiting) {
        std::string error;
        s.backend = MixerAudioBackend::Open(error);
        if (!s.backend) Log::Warning("No audio device available, playing silently: " + error);
        static bool closeRegistered = false;
        if (s.backend && !closeRegistered) closeRegistered = std::atexit(CloseAtExit) == 0;
    }
    if (!s.backend) {
        auto null = std::make_unique<NullAudioBackend>();
        s.null = null.get();
        s.backend = std::move(null);
    }
    return *s.backend;
}

size_t AudioSystem::ReleaseIdleClipData() { return S().backend ? S().backend->ReleaseIdleClipData() : 0; }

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
    const uint32_t backendId = Backend().Play(clip, volume * AudioListener::Volume(), loop, position);
    if (backendId == 0) return 0;
    const uint32_t id = S().nextId++;
    // Room for a busy field's sounds at once, taken with the first.
    if (S().voices.capacity() < VOICES_RESERVED) S().voices.reserve(VOICES_RESERVED);
    S().voices.push_back({id, backendId, volume});
    return id;
}

void AudioSystem::StopVoice(uint32_t voice) {
    Voice* v = Find(voice);
    if (!v) return;
    Backend().Stop(v->backendId);
    std::erase_if(S().voices, [&](const Voice& x) { return x.id == voice; });
}

void AudioSystem::PauseVoice(uint32_t voice) {
    if (Voice* v = Find(voice)) Backend().Pause(v->backendId);
}

void AudioSystem::ResumeVoice(uint32_t voice) {
    if (Voice* v = Find(voice)) Backend().Resume(v->backendId);
}

void AudioSystem::SetVoiceVolume(uint32_t voice, float volume) {
    Voice* v = Find(voice);
    if (!v) return;
    v->volume = Mathf::Clamp01(volume);
    Backend().SetVolume(v->backendId, v->volume * AudioListener::Volume());
}

void AudioSystem::SetVoiceLoop(uint32_t voice, bool loop) {
    if (Voice* v = Find(voice)) Backend().SetLoop(v->backendId, loop);
}

bool AudioSystem::IsVoiceAlive(uint32_t voice) {
    const Voice* v = Find(voice);
    return v && Backend().IsAlive(v->backendId);
}

void AudioSystem::ApplyListenerVolume() {
    auto& s = S();
    if (!s.backend) return;
    for (const Voice& v : s.voices) s.backend->SetVolume(v.backendId, v.volume * AudioListener::Volume());
}

void AudioSystem::Update(float unscaledDeltaTime) {
    auto& s = S();
    if (!s.backend) return;
    s.backend->Update(unscaledDeltaTime);
    std::erase_if(s.voices, [&](const Voice& v) { return !s.backend->IsAlive(v.backendId); });
}

void AudioSystem::Reopen() {
    auto& s = S();
    if (!s.backend) return;
    s.backend->StopAll();
    s.voices.clear();
    // A null backend stays (its records are what tests read); a device reopens.
    if (!s.null) s.backend.reset();
}

void AudioSystem::Reset() {
    auto& s = S();
    s.voices.clear();
    s.nextId = 1;
    s.backend.reset();
    s.null = nullptr;
    AudioListener::Reset();
    AudioSettings::RestoreDefaults();
}

}  // namespace engine

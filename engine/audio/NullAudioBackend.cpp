/*
 * Simulates playback by adding frame time to a list of voices and logs each play, stop, pause,
 * resume, volume change and finish. Calls that change nothing, such as pausing a paused voice or
 * naming an unknown id, leave no record. Voices and records hold views into names_, so both are
 * valid only while the backend lives. Pointers from Find go stale as soon as voices_ grows or
 * shrinks.
 */
#include "engine/audio/NullAudioBackend.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"

namespace engine {

// Ids count up from 1, since AudioSystem reads 0 as a play that failed.
uint32_t NullAudioBackend::Play(const AudioClip& clip, float volume, bool loop, Vector3 position) {
    Voice v{next_++, KeepName(clip.Name()), clip.Length(), 0, volume, loop, false, position};
    // Room for a busy field's sounds at once, taken with the first: playing allocates
    // nothing until more than that play together.
    if (voices_.capacity() < VOICES_RESERVED) voices_.reserve(VOICES_RESERVED);
    voices_.push_back(v);
    Record(AudioRecord::Kind::Play, v);
    return v.id;
}

NullAudioBackend::Voice* NullAudioBackend::Find(uint32_t voice) {
    for (auto& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(uint32_t voice) const {
    for (const auto& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

std::string_view NullAudioBackend::KeepName(const std::string& name) {
    auto it = names_.find(std::string_view(name));
    // The view returned must point at the stored string, not at the argument, which the caller may
    // free.
    if (it == names_.end()) it = names_.emplace(name).first;
    return *it;
}

void NullAudioBackend::Record(AudioRecord::Kind kind, const Voice& v) {
    if (records_.capacity() < MAX_RECORDS) records_.reserve(MAX_RECORDS);
    // At 65536 records the oldest 32768 go in one move, so the cost of shifting the rest is paid
    // rarely instead of on each new record.
    if (records_.size() >= MAX_RECORDS)
        records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(MAX_RECORDS / 2));
    records_.push_back({kind, v.id, v.clip, v.volume, v.loop, v.position});
}

void NullAudioBackend::Stop(uint32_t voice) {
    if (Voice* v = Find(voice)) {
        // Recorded before the erase, because v points into voices_.
        Record(AudioRecord::Kind::Stop, *v);
        std::erase_if(voices_, [&](const Voice& x) { return x.id == voice; });
    }
}

void NullAudioBackend::Pause(uint32_t voice) {
    Voice* v = Find(voice);
    if (!v || v->paused) return;
    v->paused = true;
    Record(AudioRecord::Kind::Pause, *v);
}

void NullAudioBackend::Resume(uint32_t voice) {
    Voice* v = Find(voice);
    if (!v || !v->paused) return;
    v->paused = false;
    Record(AudioRecord::Kind::Resume, *v);
}

void NullAudioBackend::SetVolume(uint32_t voice, float volume) {
    Voice* v = Find(voice);
    if (!v || v->volume == volume) return;
    v->volume = volume;
    Record(AudioRecord::Kind::Volume, *v);
}

// A loop's time is kept below its length, so a voice whose looping is switched off plays out its
// current round and then finishes.
void NullAudioBackend::SetLoop(uint32_t voice, bool loop) {
    if (Voice* v = Find(voice)) v->loop = loop;
}

bool NullAudioBackend::IsAlive(uint32_t voice) const { return Find(voice) != nullptr; }

void NullAudioBackend::Update(float dt) {
    for (auto& v : voices_) {
        if (v.paused) continue;
        v.time += dt;
        // Carries the overshoot into the next round: a 3 second loop at 2.75 plus 0.5 goes on at
        // 0.25. A zero length is left out because fmod by 0 gives NaN.
        if (v.loop && v.length > 0) v.time = std::fmod(v.time, v.length);
    }
    // Finishes are recorded in a pass of their own, while the voices still exist; the erase below
    // uses the same condition.
    for (const auto& v : voices_)
        if (!v.loop && v.time >= v.length) Record(AudioRecord::Kind::Finish, v);
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.time >= v.length; });
}

// Goes through Stop so that each voice leaves a Stop record.
void NullAudioBackend::StopAll() {
    while (!voices_.empty()) Stop(voices_.front().id);
}

std::vector<AudioRecord> NullAudioBackend::Records(AudioRecord::Kind kind) const {
    std::vector<AudioRecord> out;
    for (const auto& r : records_)
        if (r.kind == kind) out.push_back(r);
    return out;
}

float NullAudioBackend::PlaybackTime(uint32_t voice) const {
    const Voice* v = Find(voice);
    return v ? v->time : -1.0f;
}

float NullAudioBackend::Volume(uint32_t voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 0.0f;
}

bool NullAudioBackend::IsPaused(uint32_t voice) const {
    const Voice* v = Find(voice);
    return v && v->paused;
}

}  // namespace engine

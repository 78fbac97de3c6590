#pragma once
// A backend without a device: voices advance with real time so that they finish like
// real ones (a loop never does), and everything asked of it is recorded for tests.
//
// A headless run plays sounds for as long as it runs, so the backend allocates nothing
// per sound once warm: clip names are kept once each and the records point at them, and
// the record log keeps the latest MAX_RECORDS (the older half goes when it is full).
// The names are kept in room of the backend's own, so that a clip heard for the first
// time late in a run allocates nothing either (until more names than it holds are kept).
#include <cstddef>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.hpp"

namespace engine {

struct AudioRecord {
    enum class Kind { Play, Stop, Pause, Resume, Volume, Finish };
    Kind kind;
    uint32_t voice;
    std::string_view clip;  // the clip's name, kept by the backend
    float volume;      // the final volume after the change
    bool loop;
    Vector3 position;
};

class NullAudioBackend : public AudioBackend {
public:
    uint32_t Play(const AudioClip& clip, float volume, bool loop, Vector3 position) override;
    void Stop(uint32_t voice) override;
    void Pause(uint32_t voice) override;
    void Resume(uint32_t voice) override;
    void SetVolume(uint32_t voice, float volume) override;
    void SetLoop(uint32_t voice, bool loop) override;
    bool IsAlive(uint32_t voice) const override;
    void Update(float unscaledDeltaTime) override;
    void StopAll() override;

    static constexpr size_t MAX_RECORDS = size_t{1} << 16;
    static constexpr size_t VOICES_RESERVED = 256;

    const std::vector<AudioRecord>& Records() const { return records_; }
    // The records of one kind.
    std::vector<AudioRecord> Records(AudioRecord::Kind kind) const;
    void ClearRecords() { records_.clear(); }
    // Seconds played of a live voice; -1 when it is not alive.
    float PlaybackTime(uint32_t voice) const;
    float Volume(uint32_t voice) const;
    bool IsPaused(uint32_t voice) const;
    int AliveCount() const { return static_cast<int>(voices_.size()); }

private:
    struct Voice {
        uint32_t id;
        std::string_view clip;
        float length;
        float time = 0;
        float volume;
        bool loop;
        bool paused = false;
        Vector3 position;
    };
    Voice* Find(uint32_t voice);
    const Voice* Find(uint32_t voice) const;
    void Record(AudioRecord::Kind kind, const Voice& v);

    std::string_view KeepName(const std::string& name);

    // Looked up by view, so that finding a kept name makes no string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static constexpr size_t NAME_ROOM = 16384;
    static constexpr size_t NAMES_RESERVED = 128;
    alignas(std::max_align_t) std::byte nameRoom_[NAME_ROOM];
    std::pmr::monotonic_buffer_resource nameArena_{nameRoom_, NAME_ROOM};
    std::pmr::unordered_set<std::pmr::string, NameHash, std::equal_to<>> names_{NAMES_RESERVED, &nameArena_};  // nodes: the views stay valid
    std::vector<Voice> voices_;
    std::vector<AudioRecord> records_;
    uint32_t next_ = 1;
};

}  // namespace engine

#pragma once
// The one global volume of all sound, sound effects and music alike: every voice plays
// at its own volume times this. It lasts for the process (no scene resets it).
namespace engine {

class AudioListener {
public:
    static float Volume() { return volume_; }
    // Negative values count as 0.
    static void SetVolume(float volume);
    static void Reset() { volume_ = 1; }

private:
    static inline float volume_ = 1;
};

}  // namespace engine

/*
 * Clamps the global volume at zero and passes it to voices already playing.
 */
#include "engine/audio/AudioListener.hpp"

#include "engine/audio/AudioSystem.hpp"

namespace engine {

void AudioListener::SetVolume(float volume) {
    volume_ = volume < 0 ? 0 : volume;
    AudioSystem::ApplyListenerVolume();
}

}  // namespace engine

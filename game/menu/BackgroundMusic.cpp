/*
 * Wraps one optional audio source in play, pause and stop calls that check its current state
 * first; without a source they do nothing.
 */
#include "game/menu/BackgroundMusic.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(BackgroundMusic);

void BackgroundMusic::OnEnable() {
    // Only the first enabling starts the music, so showing the menu again doesn't restart what the
    // player paused or stopped.
    if (started) return;
    started = true;
    PlayMusic();
}

void BackgroundMusic::PlayMusic() {
    if (audioSource && !audioSource->IsPlaying()) audioSource->Play();
}

void BackgroundMusic::PlayPauseMusic() {
    if (!audioSource) return;
    if (audioSource->IsPlaying()) audioSource->Pause();
    else if (audioSource->IsPaused()) audioSource->UnPause();
    else audioSource->Play();
}

void BackgroundMusic::StopMusic() {
    if (audioSource && audioSource->IsPlaying()) audioSource->Stop();
}

void BackgroundMusic::Reflect(engine::Reflector& r) { r("audioSource", audioSource); }

}  // namespace Nocthar

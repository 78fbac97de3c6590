#pragma once
// The menu's music: it starts when the player first sees the menu, and buttons pause,
// resume or stop it.
#include "engine/core/Component.hpp"

namespace engine {
class AudioSource;
}

namespace Nocthar {

class BackgroundMusic : public engine::Component {
public:
    void PlayMusic();
    // Pauses a playing source, otherwise plays it (resuming where it was paused).
    void PlayPauseMusic();
    void StopMusic();

    void OnEnable() override;
    void Reflect(engine::Reflector& r) override;

    engine::AudioSource* audioSource = nullptr;

private:
    bool started = false;
};

}  // namespace Nocthar

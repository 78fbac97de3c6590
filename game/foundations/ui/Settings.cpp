/*
 * Switches the global volume between 0 and 1 and picks the icon from the volume read back, so the
 * icon also fits a volume set elsewhere before OnStart.
 */
#include "game/foundations/ui/Settings.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(Settings);

void Settings::OnStart() { ShowIcon(); }

void Settings::PlayPauseMusic() {
    engine::AudioListener::SetVolume(engine::AudioListener::Volume() != 0 ? 0.0f : 1.0f);
    ShowIcon();
}

void Settings::ShowIcon() {
    // The button is optional: without it the volume still switches.
    if (!musicButton) return;
    musicButton->SetSprite(engine::AudioListener::Volume() == 0 ? muteImage : unmuteImage);
}

void Settings::Reflect(engine::Reflector& r) {
    r("musicButton", musicButton);
    r("muteImage", muteImage);
    r("unmuteImage", unmuteImage);
}

}  // namespace Nocthar

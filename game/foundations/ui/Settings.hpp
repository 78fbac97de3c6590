#pragma once
// The music switch: mutes and unmutes all sound through the global volume (which lasts
// for the process and is shared by every switch) and shows the matching icon.
#include "engine/core/Component.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"

namespace Nocthar {

class Settings : public engine::Component {
public:
    // Any volume other than 0 becomes 0 (mute icon); 0 becomes 1 (unmute icon).
    void PlayPauseMusic();

    void OnStart() override;
    void Reflect(engine::Reflector& r) override;

    engine::Image* musicButton = nullptr;
    engine::Sprite* muteImage = nullptr;
    engine::Sprite* unmuteImage = nullptr;

private:
    void ShowIcon();
};

}  // namespace Nocthar

#pragma once
// Gives the listed text labels (screen and world) the font of the selected locale,
// when localization is ready and at every change of locale.
#include <string>
#include <vector>

#include "engine/localization/LocalizedFontEvent.hpp"

namespace engine {
class TextLabel;
class WorldText;
}  // namespace engine

namespace Nocthar {

class LocalizeFontEvent : public engine::LocalizedFontEvent {
public:
    void UpdateAsset(const std::string& fontPath) override;

    void Reflect(engine::Reflector& r) override;

    std::vector<engine::TextLabel*> texts;
    std::vector<engine::WorldText*> worldTexts;
};

}  // namespace Nocthar

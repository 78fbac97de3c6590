/*
 * Loads one font for the path it is given and hands it to each listed label, skipping empty slots
 * in both lists.
 */
#include "game/menu/LocalizeFontEvent.hpp"

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/WorldText.hpp"
#include "engine/ui/TextLabel.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(LocalizeFontEvent);

void LocalizeFontEvent::UpdateAsset(const std::string& fontPath) {
    engine::LocalizedFontEvent::UpdateAsset(fontPath);
    // An empty path gives the labels a null font instead of leaving them the previous locale's.
    engine::Font* font = fontPath.empty() ? nullptr : engine::AssetDatabase::Load<engine::Font>(fontPath);
    for (engine::TextLabel* label : texts)
        if (label) label->SetFont(font);
    for (engine::WorldText* text : worldTexts)
        if (text) text->SetFont(font);
}

void LocalizeFontEvent::Reflect(engine::Reflector& r) {
    r("texts", texts);
    r("worldTexts", worldTexts);
}

}  // namespace Nocthar

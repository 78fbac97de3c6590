/*
 * Shows one character's portrait and passes a click on it to the selector. Init hands it the
 * selector, a blueprint of its own and its place in the grid; that place is all a click sends
 * back.
 */
#include "game/menu/CharacterImage.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "game/foundations/blueprints/CharacterBlueprint.hpp"
#include "game/menu/CharacterSelector.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(CharacterImage);

CharacterImage::CharacterImage() = default;
CharacterImage::~CharacterImage() = default;

void CharacterImage::Init(CharacterSelector* selector, std::unique_ptr<CharacterBlueprint> blueprint, int32_t i) {
    characterSelector = selector;
    characterBlueprint = std::move(blueprint);
    index = i;
    // A character without walking pictures leaves the image as it was.
    if (characterImage && characterBlueprint && !characterBlueprint->walkSpriteSequence.empty())
        characterImage->SetSprite(characterBlueprint->walkSpriteSequence[0]);
}

void CharacterImage::Selected() {
    if (characterSelector) characterSelector->SelectIndex(index);
}

void CharacterImage::OnPointerClick(const engine::PointerEventData&) {
    // A disabled portrait, or one whose canvas group blocks interaction, ignores the click;
    // Selected itself makes no such check.
    if (!IsActiveAndEnabled() || !engine::CanvasGroup::AllowsInteraction(GetGameObject())) return;
    Selected();
}

void CharacterImage::Reflect(engine::Reflector& r) {
    r("characterSelector", characterSelector);
    r("characterImage", characterImage);
    r("index", index);
}

}  // namespace Nocthar

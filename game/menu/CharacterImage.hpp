#pragma once
// One portrait of the character grid: the character's first walking picture inside a
// frame (the image on the portrait's own object, which the grid swaps for the selected
// and unselected frames). A click or a tap makes it the grid's current character.
#include <cstdint>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/ui/PointerTarget.hpp"

namespace engine {
class Image;
}

namespace Nocthar {

class CharacterBlueprint;
class CharacterSelector;

class CharacterImage : public engine::Component, public engine::PointerTarget {
public:
    CharacterImage();
    ~CharacterImage() override;

    void Init(CharacterSelector* characterSelector, std::unique_ptr<CharacterBlueprint> characterBlueprint,
              int32_t index);
    void Selected();

    void OnPointerClick(const engine::PointerEventData&) override;
    void Reflect(engine::Reflector& r) override;

    CharacterSelector* characterSelector = nullptr;
    // Kept, never filled into anything but the picture.
    std::unique_ptr<CharacterBlueprint> characterBlueprint;
    engine::Image* characterImage = nullptr;
    int32_t index = 0;
};

}  // namespace Nocthar

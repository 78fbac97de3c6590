#pragma once
// The character panel's grid: one detail card and one portrait per playable character,
// built once per menu load. Keys step it at once (Left/A -1, Right/D +1, Up/W -4,
// Down/S +4, four to a row); the sticks step it after the menu lists' cooldown; Return
// or gamepad button 0 acts as the shown card's button (start when owned, else buy).
// Starting a run checks and spends the energy, hands the boosted copy to the game
// scene and loads it; without enough energy the out-of-energy notice opens instead.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/render/Sprite.hpp"

namespace Nocthar {

class CharacterBlueprint;
class CharacterCard;
class CharacterImage;
class CoinDisplay;
class DialogBox;

class CharacterSelector : public engine::Component {
public:
    static constexpr int32_t ROW = 4;

    void Init();
    // Every card redraws its energy line and button, and takes the boosts of the
    // record now stored (a sign-in or a logout changes them).
    void RefreshData();
    void StartGame(const CharacterBlueprint& characterBlueprint);
    void HighlightSelection(int32_t selectedIndex);
    // The portrait's click.
    void SelectIndex(int32_t index);

    // The grid step: the layout's own wrap, kept within the grid for every size.
    static int32_t StepIndex(int32_t index, int32_t direction, int32_t count);

    bool IsInitialized() const { return isInitialized; }
    const std::vector<CharacterCard*>& Cards() const { return characterCards; }
    const std::vector<CharacterImage*>& Images() const { return characterImages; }

    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

    std::vector<CharacterBlueprint*> characterBlueprints;
    engine::Template* characterCardPrefab = nullptr;
    engine::Template* characterImagePrefab = nullptr;
    CoinDisplay* coinDisplay = nullptr;
    engine::GameObject* characterImagesContainer = nullptr;
    engine::Sprite* selectedImage = nullptr;
    engine::Sprite* unselectedImage = nullptr;
    DialogBox* outOfEnergyDialog = nullptr;
    int32_t currentIndex = 0;
    float cooldown = 0.3f;
    float lastInputTime = 0;

    // The game scene's build index.
    static constexpr int GAME_SCENE = 1;

private:
    void ChangeSelection(int32_t direction);

    std::vector<CharacterCard*> characterCards;
    std::vector<CharacterImage*> characterImages;
    bool isInitialized = false;
};

}  // namespace Nocthar

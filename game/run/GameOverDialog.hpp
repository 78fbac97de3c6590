#pragma once
// The result screen at the end of a run: the character, the play mode, the run's time,
// kills, damage dealt and the point score of its play mode, one row per HUD ability
// slot, the run report ("Victory" or "Defeated"), and the choice between retry (which
// spends energy) and the menu. It opens once per run: a second Open is refused, so
// there is no second report.
#include <cstdint>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/foundations/ui/DialogBox.hpp"
#include "game/foundations/ui/MenuButton.hpp"
#include "game/run/GameOverData.hpp"

namespace Nocthar {

class Character;
class StatsManager;

class GameOverDialog : public DialogBox {
public:
    // The localisation table of the run's screens.
    static constexpr const char* TABLE = "Run";

    using DialogBox::Open;
    void Open(bool victory, StatsManager* statsManager, float levelTime, bool finalBossKilled,
              Character* playerCharacter);
    void Close() override;
    void OnSelected();

    // Halves to the even neighbour, in double precision, saturated to the 32-bit range.
    static int32_t Round(float value);
    // The point score of a play mode, worked out in 64 bits and capped, so that no
    // statistic can overflow it.
    static int32_t CalculatePoint(const std::string& playMode, int32_t time, int32_t dealt, int32_t kills,
                                  bool finalBossKilled);

    bool WasOpened() const { return opened; }
    const GameOverData& Report() const { return report; }

    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

    engine::Image* gameOverImage = nullptr;
    engine::Sprite* victorySprite = nullptr;
    engine::Sprite* gameOverSprite = nullptr;
    engine::TextLabel* name = nullptr;
    engine::TextLabel* level = nullptr;
    engine::TextLabel* mode = nullptr;
    engine::TextLabel* time = nullptr;
    engine::TextLabel* enemiesRouted = nullptr;
    engine::TextLabel* damageDealt = nullptr;
    engine::TextLabel* point = nullptr;
    engine::TextLabel* retry = nullptr;
    engine::Image* characterImage = nullptr;
    engine::GameObject* background = nullptr;
    engine::GameObject* defeatedBy = nullptr;
    engine::Template* abilityContainerPrefab = nullptr;
    engine::RectTransform* abilityContainer = nullptr;
    MenuButton* menuButton = nullptr;
    Character* playerCharacter = nullptr;

private:
    void AddResultRows();

    bool opened = false;
    bool choiceMade = false;
    GameOverData report;
};

}  // namespace Nocthar

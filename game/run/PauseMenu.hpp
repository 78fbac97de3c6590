#pragma once
// The pause menu: Escape or gamepad button 7 stops game time and shows the list of
// resume, restart (reported as "Restart", spends energy) and quit (reported as
// "Quit"). The pause state is process-wide; a run starts unpaused.
//
// It refuses to pause while the level-up dialog is open or the result screen is up,
// but resuming is never refused, so neither panel can leave the other stuck.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "game/foundations/ui/MenuButton.hpp"
#include "game/run/GameOverData.hpp"

namespace Nocthar {

class Character;
class AbilitySelectionDialog;
class GameOverDialog;

class PauseMenu : public engine::Component {
public:
    void PlayPause();
    void OnSelected();
    bool IsPause() const { return paused; }
    // The restart or quit report, once one was sent.
    const GameOverData& LastReport() const { return report; }

    // A new run (and an application reset) starts unpaused.
    static void ClearPause() { paused = false; }

    void OnCreate() override;
    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

    engine::GameObject* pauseMenu = nullptr;
    MenuButton* menuButton = nullptr;
    Character* playerCharacter = nullptr;
    AbilitySelectionDialog* abilitySelectionDialog = nullptr;
    // The result screen: no pause over it.
    GameOverDialog* gameOverDialog = nullptr;

private:
    void SendReport(const char* result);

    static inline bool paused = false;
    // Restart or quit chosen: the scene is on its way out.
    bool leaving = false;
    GameOverData report;
};

}  // namespace Nocthar

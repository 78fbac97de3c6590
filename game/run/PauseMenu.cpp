/*
 * Runs the pause as a two-state switch: PlayPause flips the process-wide flag, and the time scale
 * and the panel follow it. While paused, OnUpdate drives the button list, whose callback is bound
 * to OnSelected. Restart and quit first set leaving, then clear the pause, report the run from the
 * live character and only then start the way out of the scene.
 */
#include "game/run/PauseMenu.hpp"

#include <chrono>

#include "engine/core/Application.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/battle/Character.hpp"
#include "game/foundations/ui/Settings.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/online/API.hpp"
#include "game/run/GameOverDialog.hpp"
#include "game/run/RunReports.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(PauseMenu);

namespace {
// The comma expression makes the registration run during static initialisation; its value, true,
// serves only to initialise the constant.
[[maybe_unused]] const bool pauseResetHookAdded = (engine::Application::AddResetHook(&PauseMenu::ClearPause), true);

bool Down(engine::KeyCode a, engine::KeyCode b) {
    return engine::Input::GetKeyDown(a) || engine::Input::GetKeyDown(b);
}
}  // namespace

void PauseMenu::OnCreate() {
    // A run left while paused (the in-run notice's way to the menu) must not start
    // the next one paused.
    paused = false;
}

void PauseMenu::PlayPause() {
    if (!paused) {
        // A scene without a level-up dialog still pauses: only an open one refuses.
        if ((abilitySelectionDialog && abilitySelectionDialog->MenuOpen()) || leaving) return;
        // Either sign is enough: a result screen that was opened once blocks the pause even if its
        // object is inactive now.
        if (gameOverDialog && (gameOverDialog->WasOpened() || gameOverDialog->GetGameObject()->ActiveInHierarchy()))
            return;
    }
    paused = !paused;
    if (paused) {
        engine::Time::SetTimeScale(0);
        if (pauseMenu) pauseMenu->SetActive(true);
        if (menuButton) {
            // Bound before Init on each pause, so that a choice in the list reaches this
            // component.
            menuButton->OnSelected = engine::Delegate<void()>::Bind(this, &PauseMenu::OnSelected);
            menuButton->Init();
        }
    } else {
        engine::Time::SetTimeScale(1);
        if (pauseMenu) pauseMenu->SetActive(false);
    }
}

void PauseMenu::OnUpdate() {
    using engine::KeyCode;
    if (Down(KeyCode::Escape, KeyCode::JoystickButton7)) {
        PlayPause();
    } else if (!paused && Down(KeyCode::M, KeyCode::JoystickButton6)) {
        if (menuButton && menuButton->settings) menuButton->settings->PlayPauseMusic();
    }
    // Comes after the toggle, so the list is already driven in the frame that opens it and no
    // longer in the one that closes it.
    if (paused && menuButton) menuButton->OnChange(false);
}

void PauseMenu::SendReport(const char* result) {
    const std::optional<PlayerBoostingData> boosting = RunReports::ReadBoostingData();
    // Starting from a blank report keeps values of an earlier one out. Without a character the
    // name stays empty and the level is 0.
    report = GameOverData{};
    report.sessionId = engine::PlayerPrefs::GetString(API::SESSION_KEY);
    report.walletAddress = RunReports::WalletAddress(boosting);
    report.mode = CrossSceneData::PlayMode();
    report.result = result;
    const CharacterBlueprint* blueprint = playerCharacter ? playerCharacter->Blueprint() : nullptr;
    report.characterName = blueprint ? blueprint->name : std::string();
    report.level = playerCharacter ? playerCharacter->CurrentLevel() : 0;
    report.endTime = RunReports::UtcRoundTrip(std::chrono::system_clock::now());
    RunReports::SendGameOver(report);
}

void PauseMenu::OnSelected() {
    // A second choice during the exit would send another report and could spend energy again.
    if (!menuButton || leaving) return;
    switch (menuButton->currentIndex) {
        case 0:
            PlayPause();
            break;
        case 1: {
            leaving = true;
            // Clearing the flag stops OnUpdate from driving the list, while leaving keeps Escape
            // from pausing again before the scene is gone.
            paused = false;
            engine::Time::SetTimeScale(1);
            SendReport("Restart");
            const CharacterBlueprint* blueprint = playerCharacter ? playerCharacter->Blueprint() : nullptr;
            // With no character or blueprint the retry is requested at a cost of 0.
            RunReports::RetryOrMenu(blueprint ? blueprint->energyConsumption : 0);
            break;
        }
        case 2:
            leaving = true;
            paused = false;
            engine::Time::SetTimeScale(1);
            SendReport("Quit");
            engine::SceneManager::LoadScene(RunReports::MENU_SCENE);
            break;
        default:
            break;
    }
}

void PauseMenu::Reflect(engine::Reflector& r) {
    r("pauseMenu", pauseMenu);
    r("menuButton", menuButton);
    r("playerCharacter", playerCharacter);
    r("abilitySelectionDialog", abilitySelectionDialog);
    r("gameOverDialog", gameOverDialog);
}

}  // namespace Nocthar

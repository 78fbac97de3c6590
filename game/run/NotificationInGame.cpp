/*
 * Answers a choice of item 0 by loading the menu scene; another index does nothing here.
 */
#include "game/run/NotificationInGame.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "game/run/RunReports.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(NotificationInGame);

NotificationInGame::NotificationInGame() { cooldown = 0.3f; }

void NotificationInGame::OnSelected() {
    if (currentIndex == 0) Close();
}

void NotificationInGame::Close() {
    // PauseMenu may have left the time scale at 0.
    engine::Time::SetTimeScale(1);
    engine::SceneManager::LoadScene(RunReports::MENU_SCENE);
}

}  // namespace Nocthar

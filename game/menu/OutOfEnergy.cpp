/*
 * Acts on the notice's chosen item, either opening the shop page or signing out through the main
 * menu and then loading the menu scene.
 */
#include "game/menu/OutOfEnergy.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/menu/LinkOpener.hpp"
#include "game/menu/MainMenu.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(OutOfEnergy);

void OutOfEnergy::OnSelected() {
    switch (currentIndex) {
        case 0: OpenShop(); break;
        case 1: Logout(); break;
        default: break;
    }
}

void OutOfEnergy::OpenShop() { LinkOpener::OpenLinkInCurrentTab(linkUrl + "/shop"); }

// The sign-out runs at once and the reload follows from this component's routine, which starts
// even when mainMenu is null.
void OutOfEnergy::Logout() {
    if (mainMenu) mainMenu->Logout();
    StartRoutine(LogoutAndReload());
}

engine::Routine OutOfEnergy::LogoutAndReload() {
    co_await engine::WaitForSeconds(0.5f);
    engine::SceneManager::LoadScene(MENU_SCENE);
}

void OutOfEnergy::Reflect(engine::Reflector& r) {
    Notification::Reflect(r);
    r("linkUrl", linkUrl);
    r("mainMenu", mainMenu);
}

}  // namespace Nocthar

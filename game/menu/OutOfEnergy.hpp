#pragma once
// The out-of-energy notice of the character panel: item 0 opens the web shop
// (linkUrl + "/shop"), item 1 signs out and, half a second of game time later, loads
// the menu scene again for the guest.
#include <string>

#include "engine/core/Routine.hpp"
#include "game/foundations/ui/Notification.hpp"

namespace Nocthar {

class MainMenu;

class OutOfEnergy : public Notification {
public:
    void OnSelected() override;
    void OpenShop();
    void Logout();

    void Reflect(engine::Reflector& r) override;

    std::string linkUrl;
    MainMenu* mainMenu = nullptr;

    static constexpr const char* LINK_SETTING = "shopUrl";
    static constexpr int MENU_SCENE = 0;

private:
    engine::Routine LogoutAndReload();
};

}  // namespace Nocthar

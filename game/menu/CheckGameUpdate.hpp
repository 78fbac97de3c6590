#pragma once
// The update notice, opened by the menu for a signed-in wallet whose stored game
// version differs from this build's. Its first item opens the download page; the
// panel closes on Escape, gamepad button 1, or its close control for mouse and touch.
#include <string>

#include "game/foundations/ui/Notification.hpp"

namespace Nocthar {

class DialogBox;

class CheckGameUpdate : public Notification {
public:
    void OnSelected() override;
    void Download();
    // Closes the notice's panel.
    void Close();

    void Reflect(engine::Reflector& r) override;

    std::string linkUrl;
    DialogBox* dialogBox = nullptr;

    static constexpr const char* LINK_SETTING = "downloadUrl";
};

}  // namespace Nocthar

#pragma once
// The in-run notice of the backend client's reactions (and of a level that did not
// load): its first item leads back to the menu; game time keeps running behind it.
#include "game/foundations/ui/Notification.hpp"

namespace Nocthar {

class NotificationInGame : public Notification {
public:
    NotificationInGame();
    void OnSelected() override;
    void Close();
};

}  // namespace Nocthar

/*
 * Ties the notice's choices to the address in linkUrl and to the panel in dialogBox.
 */
#include "game/menu/CheckGameUpdate.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "game/foundations/ui/DialogBox.hpp"
#include "game/menu/LinkOpener.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(CheckGameUpdate);

void CheckGameUpdate::OnSelected() {
    // Items other than the first do nothing here.
    if (currentIndex == 0) LinkOpener::OpenLinkInCurrentTab(linkUrl);
}

void CheckGameUpdate::Download() { LinkOpener::OpenLinkInCurrentTab(linkUrl); }

void CheckGameUpdate::Close() {
    if (dialogBox) dialogBox->Close();
}

void CheckGameUpdate::Reflect(engine::Reflector& r) {
    // The base notice's own fields have to be reflected as well.
    Notification::Reflect(r);
    r("linkUrl", linkUrl);
    r("dialogBox", dialogBox);
}

}  // namespace Nocthar

/*
 * Puts a wallet display into its signed-in or guest look by setting the label's text and switching
 * the two buttons in opposite directions, so that a display with both buttons shows exactly one of
 * them.
 */
#include "game/online/WalletAddressDisplay.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/online/WalletDisplay.hpp"

namespace Nocthar {
namespace {
// An unset button is skipped, so a display that has only some of its parts still gets the rest of
// its look.
void Show(engine::Button* button, bool shown) {
    if (button) button->GetGameObject()->SetActive(shown);
}
}  // namespace

std::string WalletAddressDisplay::ShortAddress(const std::string& address) {
    if (address.size() < 7) return address;
    return address.substr(0, 3) + "..." + address.substr(address.size() - 3);
}

void WalletAddressDisplay::ShowSignedIn(const WalletDisplay& display, const std::string& address) {
    if (engine::TextLabel* label = display.WalletAddressText()) label->SetText(ShortAddress(address));
    Show(display.ConnectButton(), false);
    Show(display.DisconnectButton(), true);
}

void WalletAddressDisplay::ShowGuest(const WalletDisplay& display) {
    if (engine::TextLabel* label = display.WalletAddressText()) label->SetText(GUEST_TEXT);
    Show(display.ConnectButton(), true);
    Show(display.DisconnectButton(), false);
}

}  // namespace Nocthar

#pragma once
// The two looks of a wallet display: signed in (the short address, the disconnect
// button) and guest ("Guest", the connect button). Each part of the display may be
// unset; a button is shown or hidden as a whole object.
#include <string>

namespace Nocthar {

class WalletDisplay;

class WalletAddressDisplay {
public:
    static constexpr const char* GUEST_TEXT = "Guest";

    // The first 3 characters, "...", the last 3: ABCDEFGHIJKL shows ABC...JKL. An
    // address of fewer than 7 characters is shown whole: cutting it would leave nothing
    // shorter, or cut out of range.
    static std::string ShortAddress(const std::string& address);

    static void ShowSignedIn(const WalletDisplay& display, const std::string& address);
    static void ShowGuest(const WalletDisplay& display);
};

}  // namespace Nocthar

#pragma once
// The wallet's component in the menu scene. The menu asks it for the wallet adapter's
// sign-in and for the logout; the backend client finds it (as WalletSignOut) when the
// backend refuses the access token.
//
// Signing the wallet out signs the player out of the online services too: their
// preference keys go ("WalletAddress", "signature", "JWTToken", "Version",
// "SessionId", "EnergyRemain", "BoostingData"); the coins and the device id stay.
#include "engine/core/Component.hpp"
#include "game/online/WalletSignOut.hpp"

namespace Nocthar {

class WalletConnector : public engine::Component, public WalletSignOut {
public:
    static constexpr const char* LOGIN_ERROR = "Error during login: ";

    // Asks the wallet adapter to connect; the connected account arrives through the
    // wallet's login notification (LoginWithAdapter listens). A wallet that cannot be
    // connected is logged as the login error with the reason, and nothing is written.
    bool Login();
    void Logout() override;
};

}  // namespace Nocthar

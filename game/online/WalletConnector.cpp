/*
 * Passes the menu's sign-in on to the wallet library and, on logout, also drops the player's
 * stored online keys.
 */
#include "game/online/WalletConnector.hpp"

#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/wallet/Wallet.hpp"
#include "game/online/API.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(WalletConnector);

bool WalletConnector::Login() {
    std::string error;
    if (engine::Wallet::LoginWithWalletAdapter(&error)) return true;
    engine::Log::Error(LOGIN_ERROR + error);
    return false;
}

// Callers that know only WalletSignOut reach this too, so they clear the same keys.
void WalletConnector::Logout() {
    engine::Wallet::Logout();
    API::DeleteOnlineKeys();
}

}  // namespace Nocthar

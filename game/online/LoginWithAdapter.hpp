#pragma once
// Completes a wallet sign-in in the menu: when the wallet reports the connected
// account, it has the wallet sign the fixed sign-in message naming the address, keeps
// address and signature in the preferences, shows the short address with the connect
// and disconnect buttons swapped, and runs the boosting-data refresh, which trades them
// for the access token and the boosting record. When the refresh fails it leaves a
// guest, and the display then shows the guest, not the address.
//
// The message has no nonce and no time: a wallet always signs the same bytes. The
// signature is never logged.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Button;
class TextLabel;
class WalletAccount;
}  // namespace engine

namespace Nocthar {

class API;
class WalletDisplay;

class LoginWithAdapter : public engine::Component {
public:
    engine::TextLabel* walletAddressText = nullptr;
    engine::Button* connectButton = nullptr;
    engine::Button* disconnectButton = nullptr;
    // Made on this object at creation, so that the menu's sign-in has an API that
    // lives with it.
    API* apiInstance = nullptr;

    // The setting that opens the message: the backend operator's domain.
    static constexpr const char* SIGN_IN_DOMAIN_SETTING = "signInDomain";
    // Addresses of this length or less are stored but neither shown nor sent.
    static constexpr size_t MIN_SHOWN_ADDRESS = 10;

    // "<domain> wants you to sign in with your Solana account: <address>\n\nYou are
    // proving you own <address>", signed as its UTF-8 bytes.
    static std::string SignInMessage(const std::string& domain, const std::string& address);
    // The same with the domain of the setting.
    static std::string SignInMessage(const std::string& address);

    // The wallet's login notification, while enabled.
    void OnLogin(const engine::WalletAccount& account);
    // Signs the message for publicKey and starts the refresh; a failure (the wallet
    // refuses or fails to sign) is left in *failure and nothing is written.
    engine::Routine AuthenticateUser(std::string publicKey, std::string* failure);
    engine::Routine GetPlayerBoostingData(std::string publicKey, std::string signatureBase58);

    void Reflect(engine::Reflector& r) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine SignIn(std::string address);
    static void ShowStoredWallet(const WalletDisplay& display);
};

}  // namespace Nocthar

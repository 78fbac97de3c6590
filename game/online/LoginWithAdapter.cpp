#include "game/online/LoginWithAdapter.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/crypto/Base58.hpp"
#include "engine/storage/Config.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/TextLabel.hpp"
#include "engine/wallet/Wallet.hpp"
#include "engine/wallet/WalletSignRequest.hpp"
#include "game/online/API.hpp"
#include "game/online/WalletAddressDisplay.hpp"
#include "game/online/WalletConnector.hpp"
#include "game/online/WalletDisplay.hpp"

namespace Nocthar {
namespace {
using engine::Log;
using engine::PlayerPrefs;

// This component's display fields as a WalletDisplay, each held by a checked
// reference: the refresh waits for the network, and a part destroyed meanwhile is
// skipped, never written through. Not a component itself, so the backend client's
// search for the menu's display never finds it.
class FieldsDisplay : public WalletDisplay {
public:
    explicit FieldsDisplay(const LoginWithAdapter& owner)
        : label_(owner.walletAddressText), connect_(owner.connectButton), disconnect_(owner.disconnectButton) {}
    engine::TextLabel* WalletAddressText() const override { return label_.Get(); }
    engine::Button* ConnectButton() const override { return connect_.Get(); }
    engine::Button* DisconnectButton() const override { return disconnect_.Get(); }

private:
    engine::ObjectRef<engine::TextLabel> label_;
    engine::ObjectRef<engine::Button> connect_;
    engine::ObjectRef<engine::Button> disconnect_;
};
}  // namespace

ENGINE_REGISTER_COMPONENT(LoginWithAdapter);

std::string LoginWithAdapter::SignInMessage(const std::string& domain, const std::string& address) {
    return domain + " wants you to sign in with your Solana account: " + address + "\n\nYou are proving you own " +
           address;
}

std::string LoginWithAdapter::SignInMessage(const std::string& address) {
    return SignInMessage(engine::Config::GetString(SIGN_IN_DOMAIN_SETTING), address);
}

void LoginWithAdapter::Reflect(engine::Reflector& r) {
    r("walletAddressText", walletAddressText);
    r("connectButton", connectButton);
    r("disconnectButton", disconnectButton);
}

void LoginWithAdapter::OnCreate() { apiInstance = GetGameObject()->AddComponent<API>(); }

void LoginWithAdapter::OnEnable() { engine::Wallet::OnLogin.Add(this, &LoginWithAdapter::OnLogin); }

void LoginWithAdapter::OnDisable() { engine::Wallet::OnLogin.Remove(this, &LoginWithAdapter::OnLogin); }

void LoginWithAdapter::OnLogin(const engine::WalletAccount& account) {
    StartRoutine(SignIn(account.PublicKeyBase58()));
}

engine::Routine LoginWithAdapter::SignIn(std::string address) {
    Log::Info("Connected wallet: " + address);
    std::string failure;
    co_await AuthenticateUser(std::move(address), &failure);
    if (!failure.empty()) Log::Error(WalletConnector::LOGIN_ERROR + failure);
}

engine::Routine LoginWithAdapter::AuthenticateUser(std::string publicKey, std::string* failure) {
    const std::string message = SignInMessage(publicKey);
    engine::WalletSignRequest request(message);
    request.Send();
    co_await request.Wait();
    if (!request.Succeeded()) {
        *failure = request.Error().empty() ? std::string("the wallet did not sign") : request.Error();
        co_return;
    }
    const std::string signature = engine::Base58::Encode(request.Signature());
    Log::Info("Message signed successfully. Message: " + message);
    // The refresh runs on its own: the sign-in is done once it has started.
    StartRoutine(GetPlayerBoostingData(std::move(publicKey), signature));
}

engine::Routine LoginWithAdapter::GetPlayerBoostingData(std::string publicKey, std::string signatureBase58) {
    // Not saved here: the refresh saves the store.
    PlayerPrefs::SetString(API::WALLET_KEY, publicKey);
    PlayerPrefs::SetString(API::SIGNATURE_KEY, signatureBase58);
    if (publicKey.size() <= MIN_SHOWN_ADDRESS) co_return;

    const FieldsDisplay display(*this);
    WalletAddressDisplay::ShowSignedIn(display, publicKey);
    co_await API::Instance()->GetPlayerBoostingDataAsync();
    // A failed refresh leaves a guest: show what it left, not the address signed with.
    ShowStoredWallet(display);
}

void LoginWithAdapter::ShowStoredWallet(const WalletDisplay& display) {
    const std::string wallet = PlayerPrefs::GetString(API::WALLET_KEY);
    if (!PlayerPrefs::HasKey(API::WALLET_KEY) || wallet == API::GUEST) WalletAddressDisplay::ShowGuest(display);
    else WalletAddressDisplay::ShowSignedIn(display, wallet);
}

}  // namespace Nocthar

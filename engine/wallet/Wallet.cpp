#include "engine/wallet/Wallet.hpp"

#include <utility>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/crypto/Ed25519.hpp"
#include "engine/storage/Config.hpp"
#include "engine/storage/UserDirs.hpp"
#include "engine/wallet/KeypairFile.hpp"
#include "engine/wallet/WalletSignRequest.hpp"

namespace engine {
namespace {

struct Connected {
    WalletAccount account;
    std::string keypairPath;
};

struct WalletState {
    std::optional<Connected> connected;
    // Logins to announce at the next frame.
    std::vector<WalletAccount> logins;
};

WalletState& S() {
    static WalletState s;
    return s;
}

}  // namespace

// The wallet's place in the frame loop: answers first (they were asked before this
// frame's logins), then the logins of the last frame.
struct WalletFrameModule : EngineModule {
    WalletFrameModule() { Application::AddModule(this, ModuleSlot::Wallet); }
    void BeginFrame() override {
        WalletSignRequest::AnswerPending();
        Wallet::DeliverLogins();
    }
    void Reset() override { Wallet::Reset(); }
};
namespace {
WalletFrameModule walletFrameModule;
}  // namespace

std::optional<std::string> Wallet::KeypairPath(std::string* error) {
    const std::optional<std::string> configured = Config::GetText(KEYPAIR_PATH_SETTING);
    if (!configured || configured->empty()) {
        if (Config::Has(KEYPAIR_PATH_SETTING) && !configured) {
            if (error) *error = std::string("the setting ") + KEYPAIR_PATH_SETTING + " is not a text";
            return std::nullopt;
        }
        return UserDirs::ConfigDir() + "/" + DEFAULT_KEYPAIR_FILE;
    }
    // A relative path would follow the working folder: the wallet is not a guess.
    if (configured->front() != '/' || configured->find('\0') != std::string::npos) {
        if (error) *error = std::string("the setting ") + KEYPAIR_PATH_SETTING + " must be an absolute path";
        return std::nullopt;
    }
    return configured;
}

bool Wallet::LoginWithWalletAdapter(std::string* error) {
    const std::optional<std::string> path = KeypairPath(error);
    if (!path) return false;
    std::optional<KeypairFile::Keypair> keypair = KeypairFile::Read(*path, error);
    if (!keypair) return false;
    WalletAccount account(std::move(keypair->publicKey));
    keypair.reset();  // the secret is wiped here: only the public key is kept

    auto& s = S();
    s.connected = Connected{account, *path};
    s.logins.push_back(std::move(account));
    return true;
}

bool Wallet::IsConnected() { return S().connected.has_value(); }

std::optional<WalletAccount> Wallet::Account() {
    const auto& s = S();
    if (!s.connected) return std::nullopt;
    return s.connected->account;
}

void Wallet::Logout() {
    auto& s = S();
    if (!s.connected) return;
    s.connected.reset();
    s.logins.clear();
    WalletSignRequest::RefusePending("the wallet was logged out before it signed");
}

void Wallet::Reset() {
    auto& s = S();
    s.connected.reset();
    s.logins.clear();
    WalletSignRequest::RefusePending("the wallet was reset");
    OnLogin.Clear();
}

void Wallet::DeliverLogins() {
    auto& s = S();
    if (s.logins.empty()) return;
    // Listeners may log in or out again: those changes belong to the next frame.
    auto logins = std::move(s.logins);
    s.logins.clear();
    for (const WalletAccount& account : logins) {
        // Another wallet connected since makes this one stale.
        if (!S().connected || S().connected->account != account) continue;
        OnLogin.Invoke(account);
    }
}

std::optional<std::string> Wallet::SignAs(const WalletAccount& account, std::string_view message,
                                          std::string* error) {
    const auto& s = S();
    if (!s.connected) {
        if (error) *error = "the wallet was logged out before it signed";
        return std::nullopt;
    }
    if (s.connected->account != account) {
        if (error) *error = "another wallet was connected before it signed";
        return std::nullopt;
    }
    std::optional<KeypairFile::Keypair> keypair = KeypairFile::Read(s.connected->keypairPath, error);
    if (!keypair) return std::nullopt;
    if (keypair->publicKey != s.connected->account.PublicKey()) {
        if (error) *error = "the keypair file no longer holds the connected wallet";
        return std::nullopt;
    }
    std::optional<std::string> signature = Ed25519::Sign(message, keypair->secretKey.View());
    if (!signature && error) *error = "the message could not be signed";
    return signature;
}

}  // namespace engine

#pragma once
// The wallet as the game uses it: connect one through the wallet adapter, hear of the
// connected account, have it sign messages, log it out.
//
// On this desktop the adapter connects the keypair file of the common command-line
// wallet (see KeypairFile) at the path of the setting "walletKeypairPath" (an absolute
// path; unset or empty: wallet-keypair.json in the game's settings folder). The file is
// read and checked at the login and again for each signature, so the secret is in
// memory only while it is checked or signs, in wiped memory; no part of it is kept,
// logged or handed to the game, which gets the public key only.
//
// Everything runs on the main thread: the login notification and the signatures are
// delivered by the wallet's place in the frame loop, at the start of the next frame.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.hpp"
#include "engine/wallet/WalletAccount.hpp"

namespace engine {

class Wallet {
public:
    static constexpr const char* KEYPAIR_PATH_SETTING = "walletKeypairPath";
    static constexpr const char* DEFAULT_KEYPAIR_FILE = "wallet-keypair.json";

    // The login notification: the connected account, once for each successful adapter
    // login, at the start of the next frame (none when the wallet has logged out or
    // another wallet has been connected since).
    static inline Event<const WalletAccount&> OnLogin;

    // Adapter login: connects the wallet whose keypair file the setting names. False,
    // with the reason in *error, when the file is refused; nothing changes then (a
    // wallet connected before stays connected).
    static bool LoginWithWalletAdapter(std::string* error = nullptr);
    static bool IsConnected();
    static std::optional<WalletAccount> Account();
    // Signs the wallet out: pending signatures are refused, a login not yet announced
    // is dropped. Nothing happens without a connected wallet.
    static void Logout();

    // The keypair file the setting names, or nothing with the reason.
    static std::optional<std::string> KeypairPath(std::string* error = nullptr);

    // Back to a fresh process: logged out, no listeners, nothing pending.
    static void Reset();

private:
    friend class WalletSignRequest;
    friend struct WalletFrameModule;
    // Signs as account when it is still the connected wallet, reading its keypair
    // file again.
    static std::optional<std::string> SignAs(const WalletAccount& account, std::string_view message,
                                             std::string* error);
    // Announces the logins of the last frame.
    static void DeliverLogins();
};

}  // namespace engine

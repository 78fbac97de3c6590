#pragma once
// A connected wallet as the game sees it: its public key only.
#include <string>

namespace engine {

class WalletAccount {
public:
    explicit WalletAccount(std::string publicKey) : publicKey_(std::move(publicKey)) {}

    // The 32 raw bytes of the Ed25519 public key.
    const std::string& PublicKey() const { return publicKey_; }
    // The wallet address: the public key in Base58 (the Bitcoin alphabet).
    std::string PublicKeyBase58() const;

    bool operator==(const WalletAccount&) const = default;

private:
    std::string publicKey_;
};

}  // namespace engine

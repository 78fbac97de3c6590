#pragma once
// Ed25519 signatures over libsodium: 32-byte public keys, 64-byte detached signatures,
// keypairs from a 32-byte seed (the wallet's secret). Every operation is false or
// nothing on failure, and never logs: seeds and secret keys are secrets.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Ed25519 {
public:
    static constexpr size_t PUBLIC_KEY_SIZE = 32;
    static constexpr size_t SECRET_KEY_SIZE = 64;  // seed followed by the public key
    static constexpr size_t SEED_SIZE = 32;
    static constexpr size_t SIGNATURE_SIZE = 64;

    struct KeyPair {
        std::string publicKey;
        std::string secretKey;
    };

    static std::optional<KeyPair> FromSeed(std::string_view seed);
    static std::optional<KeyPair> Generate();
    static std::optional<std::string> Sign(std::string_view message, std::string_view secretKey);
    // False for a key or signature of the wrong size as well as for a bad signature.
    static bool Verify(std::string_view message, std::string_view signature, std::string_view publicKey);
};

}  // namespace engine

/*
 * Makes key pairs, signs and verifies by handing byte strings to libsodium. Each operation first
 * makes sure that the library is initialised, then checks the sizes of keys, seeds and signatures,
 * because libsodium takes them as bare pointers without lengths. Messages may have any length, as
 * theirs is passed along.
 */
#include "engine/crypto/Ed25519.hpp"

#include <sodium.h>

namespace engine {
namespace {
// sodium_init returns 0 the first time, 1 when already initialised and -1 on failure. The static
// runs it once, so a failure lasts for the rest of the process.
bool Ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}
const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* Bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }
}  // namespace

std::optional<Ed25519::KeyPair> Ed25519::FromSeed(std::string_view seed) {
    if (!Ready() || seed.size() != SEED_SIZE) return std::nullopt;
    // The strings get their full size first, since libsodium writes straight into them.
    KeyPair pair{std::string(PUBLIC_KEY_SIZE, '\0'), std::string(SECRET_KEY_SIZE, '\0')};
    if (crypto_sign_seed_keypair(Bytes(pair.publicKey), Bytes(pair.secretKey), Bytes(seed)) != 0) return std::nullopt;
    return pair;
}

std::optional<Ed25519::KeyPair> Ed25519::Generate() {
    if (!Ready()) return std::nullopt;
    KeyPair pair{std::string(PUBLIC_KEY_SIZE, '\0'), std::string(SECRET_KEY_SIZE, '\0')};
    if (crypto_sign_keypair(Bytes(pair.publicKey), Bytes(pair.secretKey)) != 0) return std::nullopt;
    return pair;
}

std::optional<std::string> Ed25519::Sign(std::string_view message, std::string_view secretKey) {
    if (!Ready() || secretKey.size() != SECRET_KEY_SIZE) return std::nullopt;
    std::string signature(SIGNATURE_SIZE, '\0');
    // The null is the optional output for the signature length, which is fixed for Ed25519.
    if (crypto_sign_detached(Bytes(signature), nullptr, Bytes(message), message.size(), Bytes(secretKey)) != 0)
        return std::nullopt;
    return signature;
}

bool Ed25519::Verify(std::string_view message, std::string_view signature, std::string_view publicKey) {
    if (!Ready() || signature.size() != SIGNATURE_SIZE || publicKey.size() != PUBLIC_KEY_SIZE) return false;
    return crypto_sign_verify_detached(Bytes(signature), Bytes(message), message.size(), Bytes(publicKey)) == 0;
}

}  // namespace engine

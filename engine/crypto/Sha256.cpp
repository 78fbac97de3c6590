/*
 * Hashes a whole byte string in one call and keeps nothing between calls.
 */
#include "engine/crypto/Sha256.hpp"

#include <openssl/evp.h>

#include "engine/crypto/OpenSslError.hpp"

namespace engine {

std::optional<std::string> Sha256::Digest(std::string_view data, std::string* error) {
    std::string out(DIGEST_SIZE, '\0');
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), reinterpret_cast<unsigned char*>(out.data()), &size, EVP_sha256(),
                   nullptr) != 1 ||
        size != DIGEST_SIZE) {
        // Taken even when error is null, so that this failure does not linger in the thread's
        // OpenSSL queue.
        const std::string reason = OpenSslError::Take("SHA-256 failed");
        if (error) *error = reason;
        return std::nullopt;
    }
    return out;
}

}  // namespace engine

/*
 * Fills a string with random bytes; a count of zero succeeds without asking OpenSSL, and one
 * beyond int is refused.
 */
#include "engine/crypto/SecureRandom.hpp"

#include <openssl/rand.h>

#include <climits>

namespace engine {

std::optional<std::string> SecureRandom::Bytes(size_t count) {
    if (count > static_cast<size_t>(INT_MAX)) return std::nullopt;
    std::string out(count, '\0');
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
        return std::nullopt;
    return out;
}

}  // namespace engine

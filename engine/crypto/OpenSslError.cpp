/*
 * Turns the thread's OpenSSL error queue into one line of text and leaves the queue empty.
 */
#include "engine/crypto/OpenSslError.hpp"

#include <openssl/err.h>

namespace engine {

std::string OpenSslError::Take(const char* fallback) {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return fallback;
    // A code without a registered reason text falls through to OpenSSL's generic form.
    if (const char* reason = ERR_reason_error_string(code)) return reason;
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    return buffer;
}

}  // namespace engine

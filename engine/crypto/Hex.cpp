/*
 * Writes each byte as two digits, high half first, so 0x0A becomes "0a" and empty input gives an
 * empty string.
 */
#include "engine/crypto/Hex.hpp"

namespace engine {

std::string Hex::Encode(std::string_view bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += DIGITS[b >> 4];
        out += DIGITS[b & 15];
    }
    return out;
}

}  // namespace engine

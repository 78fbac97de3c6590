/*
 * Converts between bytes and Base58 text by treating the input as one large number and changing
 * its base digit by digit. Leading zeros carry no value in a number, so both directions count them
 * first and put them back separately. The work buffers are sized from the logarithm ratio, rounded
 * up, and filled from the back, so the unused front is skipped on output.
 */
#include "engine/crypto/Base58.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
namespace {
constexpr char ALPHABET[] = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";

const std::array<int8_t, 256>& DigitOf() {
    static const std::array<int8_t, 256> table = [] {
        std::array<int8_t, 256> t{};
        // Zero is a real digit value (that of '1'), so characters outside the alphabet are marked
        // -1.
        t.fill(-1);
        for (int i = 0; i < 58; ++i) t[static_cast<unsigned char>(ALPHABET[i])] = static_cast<int8_t>(i);
        return t;
    }();
    return table;
}
}  // namespace

std::string Base58::Encode(std::string_view bytes) {
    size_t zeros = 0;
    while (zeros < bytes.size() && bytes[zeros] == '\0') ++zeros;
    // Base 256 to base 58, most significant digit first; log(256)/log(58) < 1.38.
    std::vector<uint8_t> digits((bytes.size() - zeros) * 138 / 100 + 1, 0);
    size_t used = 0;
    for (size_t i = zeros; i < bytes.size(); ++i) {
        unsigned carry = static_cast<unsigned char>(bytes[i]);
        size_t k = 0;
        // Multiplies the number so far by 256 and adds the byte, lowest digit first. It must pass
        // all used digits even when the carry is zero, since each still needs multiplying. For
        // bytes 01 00 the digit 1 becomes 256 = 4 * 58 + 24, written "5R".
        for (auto it = digits.rbegin(); (carry != 0 || k < used) && it != digits.rend(); ++it, ++k) {
            carry += 256u * *it;
            *it = static_cast<uint8_t>(carry % 58);
            carry /= 58;
        }
        used = k;
    }
    std::string out(zeros, '1');
    for (size_t i = digits.size() - used; i < digits.size(); ++i) out += ALPHABET[digits[i]];
    return out;
}

std::optional<std::string> Base58::Decode(std::string_view text) {
    const auto& digitOf = DigitOf();
    size_t ones = 0;
    while (ones < text.size() && text[ones] == '1') ++ones;
    // Base 58 to base 256; log(58)/log(256) < 0.733.
    std::vector<uint8_t> bytes((text.size() - ones) * 733 / 1000 + 1, 0);
    size_t used = 0;
    for (size_t i = ones; i < text.size(); ++i) {
        const int digit = digitOf[static_cast<unsigned char>(text[i])];
        if (digit < 0) return std::nullopt;
        unsigned carry = static_cast<unsigned>(digit);
        size_t k = 0;
        // The same step with the bases swapped: "5R" gives 4, then 4 * 58 + 24 = 256, which is
        // stored as bytes 01 00.
        for (auto it = bytes.rbegin(); (carry != 0 || k < used) && it != bytes.rend(); ++it, ++k) {
            carry += 58u * *it;
            *it = static_cast<uint8_t>(carry & 0xFF);
            carry >>= 8;
        }
        used = k;
    }
    std::string out(ones, '\0');
    // An input of only '1' characters leaves used at 0, so nothing is added to the zero bytes.
    for (size_t i = bytes.size() - used; i < bytes.size(); ++i) out += static_cast<char>(bytes[i]);
    return out;
}

}  // namespace engine

/*
 * Converts between bytes and Base64 text by passing each group of three bytes or four characters
 * through a 24-bit value. Encode handles full groups first and then a padded rest. Decode looks
 * characters up in a table built at compile time and returns nothing at the first breach of the
 * format. Empty input gives an empty result in both directions.
 */
#include "engine/crypto/Base64.hpp"

#include <array>
#include <cstdint>

namespace engine {
namespace {
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(ALPHABET[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr std::array<int8_t, 256> TABLE = MakeTable();
}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8) |
                           static_cast<uint8_t>(bytes[i + 2]);
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += ALPHABET[(v >> 6) & 63];
        out += ALPHABET[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits. The single byte 0x4D gives the digits 19 and 16,
        // so the text is "TQ==".
        uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16;
        if (rest == 2) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += rest == 2 ? ALPHABET[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    // Counts at most two padding characters; a third one is looked up as a digit below and
    // refused.
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding is allowed for in the last group only, so "=" in an earlier group is looked up
        // and refused.
        const size_t pad = last ? padding : 0;
        uint32_t v = 0;
        for (size_t j = 0; j < 4; ++j) {
            int8_t d = 0;
            // Padded places add a zero digit, so v is shifted a full 24 bits and the bytes sit in
            // the same positions in each group.
            if (j < 4 - pad) {
                d = TABLE[static_cast<unsigned char>(text[i + j])];
                if (d < 0) return std::nullopt;  // also a "=" before the end
            }
            v = (v << 6) | static_cast<uint32_t>(d);
        }
        out += static_cast<char>((v >> 16) & 0xff);
        if (pad == 2) {
            // With two paddings only the top byte is data. "TQ==" leaves the lower 16 bits zero,
            // while "TR==" would give the same byte but leaves 0x1000, so it is refused.
            if ((v & 0xffff) != 0) return std::nullopt;  // stray bits
            break;
        }
        out += static_cast<char>((v >> 8) & 0xff);
        if (pad == 1) {
            // With one padding the top two bytes are data, and the lowest eight bits must be zero.
            if ((v & 0xff) != 0) return std::nullopt;
            break;
        }
        out += static_cast<char>(v & 0xff);
    }
    return out;
}

}  // namespace engine

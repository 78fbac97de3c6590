#pragma once
// Base58 in the Bitcoin alphabet (no 0, O, I or l), as wallet addresses and
// signatures are written: each leading zero byte is one leading '1'. Decoding is
// strict: a character outside the alphabet, or whitespace, is refused.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Base58 {
public:
    static std::string Encode(std::string_view bytes);
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace engine

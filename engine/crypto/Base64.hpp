#pragma once
// Base64 with the standard alphabet, "=" padding and no line breaks. Decoding is
// strict: anything but the canonical encoding of some bytes (a foreign character,
// whitespace, a wrong length, misplaced padding, stray bits in the last character)
// is refused.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace engine

#pragma once
// Lower-case hexadecimal text of bytes.
#include <string>
#include <string_view>

namespace engine {

class Hex {
public:
    static std::string Encode(std::string_view bytes);
};

}  // namespace engine

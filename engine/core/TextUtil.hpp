#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Splits at every separator, keeping empty parts: "a||b" gives "a", "", "b".
inline std::vector<std::string> SplitKeepingEmpty(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

}  // namespace engine

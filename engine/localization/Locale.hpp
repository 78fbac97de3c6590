#pragma once
// A locale the game offers: its code ("en", "de"), its own name and the content path
// of the font asset its texts use.
#include <string>

namespace engine {

struct Locale {
    std::string code;
    std::string name;
    std::string fontPath;
    bool operator==(const Locale&) const = default;
};

}  // namespace engine

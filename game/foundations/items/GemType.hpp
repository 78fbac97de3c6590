#pragma once
// The experience gem kinds; each value is the experience the gem gives.
#include <cstdint>
#include <vector>

#include "engine/core/Reflect.hpp"

namespace Nocthar {

enum class GemType : int32_t {
    White1 = 1,
    Blue2 = 2,
    Green10 = 10,
    Red50 = 50,
};

}  // namespace Nocthar

template <>
struct engine::EnumNames<Nocthar::GemType> {
    static constexpr bool defined = true;
    static std::vector<engine::EnumEntry> Entries() {
        return {{1, "White1"}, {2, "Blue2"}, {10, "Green10"}, {50, "Red50"}};
    }
};

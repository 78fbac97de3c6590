#pragma once
// The coin kinds; each value is the coin's worth.
#include <cstdint>
#include <vector>

#include "engine/core/Reflect.hpp"

namespace Nocthar {

enum class CoinType : int32_t {
    Bronze1 = 1,
    Silver2 = 2,
    Gold5 = 5,
    Pouch30 = 30,
    Bag50 = 50,
};

}  // namespace Nocthar

template <>
struct engine::EnumNames<Nocthar::CoinType> {
    static constexpr bool defined = true;
    static std::vector<engine::EnumEntry> Entries() {
        return {{1, "Bronze1"}, {2, "Silver2"}, {5, "Gold5"}, {30, "Pouch30"}, {50, "Bag50"}};
    }
};

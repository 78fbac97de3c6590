#pragma once
// The body of the play-game report: who starts a run, and the character's values as
// the menu's boosts made them (never with the Cursed penalties).
#include <cstdint>
#include <string>

#include "engine/core/Reflect.hpp"

namespace Nocthar {

struct PlayGameData {
    std::string walletAddress;
    int32_t energyConsumption = 0;
    std::string characterName;
    float HP = 0;
    int32_t armor = 0;
    float movespeed = 0;
    float luck = 0;

    // Keys in this order on the wire.
    void Reflect(engine::Reflector& r) {
        r("walletAddress", walletAddress);
        r("energyConsumption", energyConsumption);
        r("characterName", characterName);
        r("HP", HP);
        r("armor", armor);
        r("movespeed", movespeed);
        r("luck", luck);
    }
};

}  // namespace Nocthar

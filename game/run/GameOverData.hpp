#pragma once
// The body of every run report: the health checks of a running game, the result of a
// finished one ("Victory", "Defeated") and the pause menu's "Restart" and "Quit".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Reflect.hpp"

namespace Nocthar {

struct GameOverData {
    std::string walletAddress;
    int32_t playTime = 0;
    int32_t monstersKilled = 0;
    int32_t damageDealt = 0;
    int32_t damageTaken = 0;
    int32_t point = 0;
    std::string mode;
    std::string result;
    std::string characterName;
    int32_t level = 0;
    // "<icon sprite name>-<level>" per HUD ability slot, in slot order.
    std::vector<std::string> abilities;
    std::string endTime;
    std::string sessionId;

    // Keys in this order on the wire.
    void Reflect(engine::Reflector& r) {
        r("walletAddress", walletAddress);
        r("playTime", playTime);
        r("monstersKilled", monstersKilled);
        r("damageDealt", damageDealt);
        r("damageTaken", damageTaken);
        r("point", point);
        r("mode", mode);
        r("result", result);
        r("characterName", characterName);
        r("level", level);
        r("abilities", abilities);
        r("endTime", endTime);
        r("sessionId", sessionId);
    }
};

}  // namespace Nocthar

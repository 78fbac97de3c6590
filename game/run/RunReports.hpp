#pragma once
// What the run director, the result screen and the pause menu share on their way to
// the backend: the boosting record, the two UTC time stamps of the reports, the
// encryption of a report under the payload key, and the energy check that decides
// whether a retry reloads the game or goes back to the menu.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "game/online/PlayerBoostingData.hpp"
#include "game/run/GameOverData.hpp"
#include "game/run/PlayGameData.hpp"

namespace Nocthar {

class RunReports {
public:
    RunReports() = delete;

    static constexpr int MENU_SCENE = 0;

    // The secure record "BoostingData", decrypted and read; none when it is absent,
    // refused by the store or not a JSON object (logged). A run goes on without it.
    static std::optional<PlayerBoostingData> ReadBoostingData();
    // Its wallet address, "" without a record.
    static std::string WalletAddress(const std::optional<PlayerBoostingData>& record);

    // "yyyy-MM-ddTHH:mm:ss.fffZ" (health checks).
    static std::string UtcMilliseconds(std::chrono::system_clock::time_point t);
    // The same text written over `into`, in the room it already has.
    static void UtcMilliseconds(std::chrono::system_clock::time_point t, std::string& into);
    // "yyyy-MM-ddTHH:mm:ss.fffffffZ" (results, restart and quit).
    static std::string UtcRoundTrip(std::chrono::system_clock::time_point t);

    // The record as JSON, encrypted under the payload key; "" when that fails (logged,
    // nothing is sent then).
    static std::string Encrypt(const PlayGameData& data);
    static std::string Encrypt(const GameOverData& data);

    static void SendPlayGame(const PlayGameData& data);
    static void SendHealthCheck(const GameOverData& data);
    static void SendGameOver(const GameOverData& data);

    // Time scale 1, then: enough energy (at least 1 and at least the cost) spends it and
    // reloads the active scene; too little, or no boosting record, loads the menu.
    // True when the game scene is reloaded.
    static bool RetryOrMenu(int32_t energyConsumption);
};

}  // namespace Nocthar

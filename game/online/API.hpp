#pragma once
// The game's only network client: the boosting-data refresh (the wallet's signature
// for an access token, the game version and the boosting record), the three run
// reports (play-game, health-check, save-score) authenticated by the access token, the
// guest defaults, and the reactions to a refused token and to network errors.
//
// Every exchange is a routine that waits on an engine HttpRequest; nothing in the game
// waits for a run report. The backend's base URL ("backendBaseUrl", ending in "/api")
// and the whole-request timeout ("requestTimeoutSeconds", 15) are settings; plain http
// is refused except to a loopback address. The access token and the signature are
// never logged.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"

namespace Nocthar {

class API : public engine::Component {
public:
    API();

    static inline engine::Event<> OnBoostingDataUpdated;

    std::string serverUrl;
    int timeoutSeconds = 15;

    // Preference keys of the online services.
    static constexpr const char* WALLET_KEY = "WalletAddress";
    static constexpr const char* SIGNATURE_KEY = "signature";
    static constexpr const char* TOKEN_KEY = "JWTToken";
    static constexpr const char* VERSION_KEY = "Version";
    static constexpr const char* SESSION_KEY = "SessionId";
    static constexpr const char* ENERGY_KEY = "EnergyRemain";
    static constexpr const char* BOOSTING_KEY = "BoostingData";
    static constexpr const char* GUEST = "guest";
    static constexpr int GUEST_ENERGY = 999;

    // Setting names.
    static constexpr const char* BASE_URL_SETTING = "backendBaseUrl";
    static constexpr const char* TIMEOUT_SETTING = "requestTimeoutSeconds";

    // The live instance: the one set, else one found in the loaded scenes, else a new
    // object "API" kept across scene loads. Never null.
    static API* Instance();

    // The refresh; run by the component that waits for it.
    engine::Routine GetPlayerBoostingDataAsync();
    static void GetPlayerBoostingData();
    static void GetDefaultBoostingData();

    // The run reports: each starts its routine on Instance and returns at once. PlayGame
    // opens a new run session: the previous run's "SessionId" is dropped before anything
    // else, so that a refused or unreadable reply cannot leave it to this run's reports.
    static void PlayGame(const std::string& encryptedData);
    static void HealthCheck(const std::string& encryptedData);
    static void GameOver(const std::string& encryptedData);
    // Drops the session id of the previous run (PlayGame does it too).
    static void ClearSessionId();

    void Reflect(engine::Reflector& r) override;
    void OnStart() override;
    void OnDestroy() override;

    // Application reset: no instance (fresh-process state).
    static void ResetInstance();

private:
    enum class RunRequest { PlayGame, HealthCheck, GameOver };

    static std::string GetCurrentWalletAddress();
    void InitializeSecureDataManager();
    engine::Routine PlayGameAsync(std::string encryptedData);
    engine::Routine HealthCheckAsync(std::string encryptedData);
    engine::Routine GameOverAsync(std::string encryptedData);
    engine::Routine RunRequestAsync(RunRequest kind, std::string encryptedData);
    static void HandleUnauthorizedError();
    static void HandleNetworkError();

    static inline API* instance = nullptr;
};

}  // namespace Nocthar

/*
 * Talks to the game's backend for the signed-in wallet and keeps the results in PlayerPrefs and
 * the secure store. The static entry points start routines on one shared instance, which is found
 * or created on demand. Boosting data comes either from the server or, when that fails, from a
 * locally built guest record, and listeners of OnBoostingDataUpdated are told once the values are
 * stored. The three run requests share RunRequestAsync and need a stored wallet and access token,
 * so the boosting request has to succeed first. A 401 reply to a run request removes the online
 * keys and signs the wallet out.
 */
#include "game/online/API.hpp"

#include <exception>
#include <stdexcept>

#include "engine/core/Application.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/JsonRecord.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/net/HttpRequest.hpp"
#include "engine/net/Reachability.hpp"
#include "engine/storage/Config.hpp"
#include "engine/storage/PlayerPrefs.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/online/AuthenticateData.hpp"
#include "game/online/AuthenticateResponse.hpp"
#include "game/online/CryptoUtils.hpp"
#include "game/online/InRunNotices.hpp"
#include "game/online/PlayGameResponse.hpp"
#include "game/online/PlayerBoostingData.hpp"
#include "game/online/RequestData.hpp"
#include "game/online/SecureDataManager.hpp"
#include "game/online/WalletDisplay.hpp"
#include "game/online/WalletSignOut.hpp"

namespace Nocthar {
namespace {
using engine::Log;
using engine::PlayerPrefs;

// What a refused token signs out: the online services' keys only. "Coins" and
// "DeviceID" stay, so the player keeps the coins and the device keeps its records.
const char* const ONLINE_KEYS[] = {API::WALLET_KEY,  API::SIGNATURE_KEY, API::TOKEN_KEY,   API::VERSION_KEY,
                                   API::SESSION_KEY, API::ENERGY_KEY,    API::BOOSTING_KEY};

// What differs between the run requests, so that one routine can serve them all.
// noticeOnNoResponse decides whether a request that got no usable reply also shows the player a
// notice; the health check only logs it.
struct RunRequestText {
    const char* path;
    const char* requestLine;
    const char* sendingLine;
    const char* successLine;
    const char* processingErrorLine;
    const char* errorLine;
    bool noticeOnNoResponse;
};

// The numeric value of RunRequest is the row index, so the rows must stay in the enum's order and
// kind must be 0 to 2. A new request kind needs its row here as well.
const RunRequestText& TextOf(int kind) {
    static const RunRequestText texts[] = {
        {"/play-game", "Play game request: ", "Sending play game request to: ", "Play game success: ",
         "Error processing play game response: ", "Error playing game: ", true},
        {"/health-check", "Health check request: ", "Sending health check request to: ", "Health check success: ",
         "Error processing health check response: ", "Error health check: ", false},
        {"/save-score", "Game over request: ", "Sending game over request to: ", "Game over success: ",
         "Error processing game over response: ", "Error game over: ", true},
    };
    return texts[kind];
}

// A pointer can still be set while its component or game object is already waiting to be
// destroyed; such an instance counts as gone, so no new routine is started on it.
bool Alive(const API* api) {
    return api && !api->IsDestroyRequested() && api->GetGameObject() && !api->GetGameObject()->IsDestroyRequested();
}

// The guest's boosting record, enciphered under the payload key (152 characters).
std::string GuestRecord() {
    PlayerBoostingData guest;
    guest.WalletAddress = API::GUEST;
    guest.TotalEnergy = API::GUEST_ENERGY;
    guest.RemainEnergy = API::GUEST_ENERGY;
    const std::string payloadKey = engine::Config::GetString(SecureDataManager::PAYLOAD_KEY_SETTING);
    // Throwing, rather than returning an empty record, sends GetDefaultBoostingData into its catch
    // branch, which still writes the plain guest values.
    if (payloadKey.empty()) throw std::runtime_error("the payload key is not set");
    std::string cipher = CryptoUtils::EncryptToBase64(engine::JsonRecord::ToJson(guest), payloadKey);
    if (cipher.empty()) throw std::runtime_error("the guest record could not be encrypted");
    return cipher;
}

// Steps after a successful boosting-data reply; throws with a message that never
// quotes the reply (it holds the access token).
void StoreBoostingReply(const std::string& body) {
    std::string parseError;
    const auto reply = engine::JsonRecord::FromJson<AuthenticateResponse>(body, &parseError);
    // Nothing has been stored at this point, so an unreadable reply leaves the saved token and
    // version as they were.
    if (!reply) throw std::runtime_error(parseError.empty() ? "the reply is empty" : parseError);
    PlayerPrefs::SetString(API::TOKEN_KEY, reply->token);
    PlayerPrefs::SetString(API::VERSION_KEY, reply->version);
    PlayerPrefs::Save();

    SecureDataManager* store = SecureDataManager::Instance();
    store->SaveSecureData(API::BOOSTING_KEY, reply->encryptedData);
    Log::Info("Saved encrypted data to SecureDataManager");
    // The record just saved is read back to get its plain JSON, which also checks that it can be
    // read at all. Empty text or JSON that does not parse ends in the guest data.
    const std::string json = store->LoadSecureData(API::BOOSTING_KEY);
    if (json.empty()) {
        Log::Error("Failed to load secure data after saving");
        API::GetDefaultBoostingData();
        return;
    }
    Log::Info("Decrypted JSON data: " + json);
    const auto record = engine::JsonRecord::FromJson<PlayerBoostingData>(json);
    if (!record) {
        Log::Error("Failed to parse PlayerBoostingData from JSON");
        API::GetDefaultBoostingData();
        return;
    }
    // The wallet address and energy are taken from the decrypted record, not from the request.
    // They are saved before the listeners run, so a listener that reads the preferences sees the
    // new values.
    PlayerPrefs::SetString(API::WALLET_KEY, record->WalletAddress);
    PlayerPrefs::SetInt(API::ENERGY_KEY, record->RemainEnergy);
    PlayerPrefs::Save();
    Log::Info("Successfully saved boosting data for " + record->WalletAddress);
    if (!API::OnBoostingDataUpdated.Empty()) API::OnBoostingDataUpdated.Invoke();
}

// An application reset forgets the instance and its listeners, as a fresh process has none.
void ResetApi() {
    API::ResetInstance();
    API::OnBoostingDataUpdated.Clear();
}
// The comma expression registers the hook during static initialization; the constant exists only
// to carry that side effect.
[[maybe_unused]] const bool apiResetHookAdded = (engine::Application::AddResetHook(&ResetApi), true);
}  // namespace

ENGINE_REGISTER_COMPONENT(API);

// The 15 is the fallback, in seconds, for a timeout that is not configured.
API::API()
    : serverUrl(engine::Config::GetString(BASE_URL_SETTING)),
      timeoutSeconds(engine::Config::GetInt(TIMEOUT_SETTING, 15)) {}

void API::Reflect(engine::Reflector& r) {
    r("serverUrl", serverUrl);
    r("timeoutSeconds", timeoutSeconds);
}

// Looks first at the cached pointer, then for a live component in the scene, and creates one only
// if both fail. The created object is kept across scene loads, so its requests are not cut off by
// a change of scene.
API* API::Instance() {
    if (Alive(instance)) return instance;
    instance = nullptr;
    if (API* found = engine::SceneManager::FindObjectOfType<API>(); Alive(found)) {
        instance = found;
    } else {
        engine::GameObject* go = engine::GameObject::Create("API");
        instance = go->AddComponent<API>();
        engine::SceneManager::DontDestroyOnLoad(go);
    }
    return instance;
}

void API::OnStart() {
    Log::Info("Running on Android - checking network connectivity");
    InitializeSecureDataManager();
}

void API::OnDestroy() {
    // The check matters when a second API component is destroyed: it must not clear the pointer to
    // the one in use.
    if (instance == this) instance = nullptr;
}

void API::ResetInstance() { instance = nullptr; }

// Exceptions end here as log lines, so a failing store does not stop the component's start.
void API::InitializeSecureDataManager() {
    try {
        SecureDataManager::EnsureInitialized();
        if (SecureDataManager::IsInitialized()) Log::Info("SecureDataManager initialized successfully");
        else Log::Warning("SecureDataManager initialization may not be complete");
    } catch (const std::exception& e) {
        Log::Error(std::string("Error initializing SecureDataManager: ") + e.what());
    }
}

// Only a missing key yields the guest name; the request routines compare against that name to
// decide whether to contact the server.
std::string API::GetCurrentWalletAddress() {
    return PlayerPrefs::HasKey(WALLET_KEY) ? PlayerPrefs::GetString(WALLET_KEY) : std::string(GUEST);
}

// Both branches leave the same energy, wallet and version in the preferences; they differ in
// whether the encrypted guest record was stored too. The listeners are called after either one, so
// a caller waiting for the event gets it even when encryption fails.
void API::GetDefaultBoostingData() {
    try {
        const std::string record = GuestRecord();
        SecureDataManager::Instance()->SaveSecureData(BOOSTING_KEY, record);
        Log::Info("Saved encrypted data to SecureDataManager");
        PlayerPrefs::SetInt(ENERGY_KEY, GUEST_ENERGY);
        PlayerPrefs::SetString(WALLET_KEY, GUEST);
        PlayerPrefs::SetString(VERSION_KEY, engine::Application::Version());
        PlayerPrefs::Save();
        Log::Info("Set default boosting data for guest user");
    } catch (const std::exception& e) {
        Log::Error(std::string("Error setting default boosting data: ") + e.what());
        PlayerPrefs::SetInt(ENERGY_KEY, GUEST_ENERGY);
        PlayerPrefs::SetString(WALLET_KEY, GUEST);
        PlayerPrefs::SetString(VERSION_KEY, engine::Application::Version());
        PlayerPrefs::Save();
    }
    if (!OnBoostingDataUpdated.Empty()) OnBoostingDataUpdated.Invoke();
}

// Returns before any reply has come; the outcome is reported through OnBoostingDataUpdated. The
// routine belongs to the shared instance, not to the caller.
void API::GetPlayerBoostingData() {
    API* api = Instance();
    api->StartRoutine(api->GetPlayerBoostingDataAsync());
}

// A guest wallet, a missing network, a failed request and an unreadable reply all end in
// GetDefaultBoostingData, so the game has usable boosting values whatever happens. The guest check
// comes first and spares the guest any network traffic.
engine::Routine API::GetPlayerBoostingDataAsync() {
    const std::string wallet = GetCurrentWalletAddress();
    Log::Info("Getting boosting data for wallet: " + wallet);
    if (wallet == GUEST) {
        GetDefaultBoostingData();
        co_return;
    }
    const std::string url = serverUrl + "/player-boosting-data";
    if (!engine::Reachability::HasNetwork(url)) {
        Log::Warning("No internet connection detected, using default data");
        GetDefaultBoostingData();
        co_return;
    }
    // The body carries the signature: it is never logged.
    AuthenticateData data{wallet, PlayerPrefs::GetString(SIGNATURE_KEY)};
    engine::HttpRequest request(url, engine::JsonRecord::ToJson(data));
    request.SetHeader("Content-Type", "application/json");
    request.SetTimeoutSeconds(timeoutSeconds);
    request.Send();
    Log::Info("Sending request to: " + url);
    co_await request.Wait();

    const engine::HttpResult& result = request.Result();
    if (!result.success) {
        Log::Error("Error getting player boosting data: " + result.error + " - Response: " + result.body);
        GetDefaultBoostingData();
        co_return;
    }
    // StoreBoostingReply reports a bad reply by throwing; catching it here turns that into the
    // guest data instead of letting it escape the routine.
    try {
        StoreBoostingReply(result.body);
    } catch (const std::exception& e) {
        Log::Error(std::string("Error parsing player boosting data: ") + e.what());
        Log::Error("Stack trace: API::GetPlayerBoostingDataAsync");
        GetDefaultBoostingData();
    }
}

void API::ClearSessionId() {
    if (!PlayerPrefs::HasKey(SESSION_KEY)) return;
    PlayerPrefs::DeleteKey(SESSION_KEY);
    PlayerPrefs::Save();
}

// The old session id is dropped before the request starts. If the request then fails, no id is
// left that could pass for the new run's.
void API::PlayGame(const std::string& encryptedData) {
    ClearSessionId();
    API* api = Instance();
    api->StartRoutine(api->PlayGameAsync(encryptedData));
}

void API::HealthCheck(const std::string& encryptedData) {
    API* api = Instance();
    api->StartRoutine(api->HealthCheckAsync(encryptedData));
}

void API::GameOver(const std::string& encryptedData) {
    API* api = Instance();
    api->StartRoutine(api->GameOverAsync(encryptedData));
}

// The three wrappers take the string by value because a coroutine keeps its parameters in its own
// frame; a reference could outlive the caller's string while the reply is awaited.
engine::Routine API::PlayGameAsync(std::string encryptedData) {
    co_await RunRequestAsync(RunRequest::PlayGame, std::move(encryptedData));
}
engine::Routine API::HealthCheckAsync(std::string encryptedData) {
    co_await RunRequestAsync(RunRequest::HealthCheck, std::move(encryptedData));
}
engine::Routine API::GameOverAsync(std::string encryptedData) {
    co_await RunRequestAsync(RunRequest::GameOver, std::move(encryptedData));
}

// Sends one run request and handles its reply. A guest returns silently, while a wallet without a
// token logs an error; neither reaches the network. The token is read once, before sending, so a
// change to the stored one during the wait does not affect this request.
engine::Routine API::RunRequestAsync(RunRequest kind, std::string encryptedData) {
    const RunRequestText& text = TextOf(static_cast<int>(kind));
    if (GetCurrentWalletAddress() == GUEST) co_return;
    const std::string token = PlayerPrefs::GetString(TOKEN_KEY);
    if (token.empty()) {
        Log::Error("No JWT token found. Please authenticate first.");
        co_return;
    }
    const std::string body = engine::JsonRecord::ToJson(RequestData{std::move(encryptedData)});
    Log::Info(text.requestLine + body);

    engine::HttpRequest request(serverUrl + text.path, body);
    request.SetHeader("Content-Type", "application/json");
    request.SetHeader("Authorization", "Bearer " + token);
    request.SetTimeoutSeconds(timeoutSeconds);
    request.Send();
    Log::Info(text.sendingLine + serverUrl + text.path);
    co_await request.Wait();

    const engine::HttpResult& result = request.Result();
    // The order decides the outcome: 401 must be tested before the general range, or it would be
    // treated as a network error. So 401 signs out, 500 shows the network notice for each kind of
    // request, and a failure with a code below 400 reaches the last branch, where
    // noticeOnNoResponse applies.
    if (result.responseCode == 401) {
        HandleUnauthorizedError();
    } else if (result.responseCode >= 400) {
        HandleNetworkError();
    } else if (result.success) {
        Log::Info(text.successLine + result.body);
        // Only the play-game reply carries a session id to keep; the replies of the other two are
        // just logged.
        if (kind == RunRequest::PlayGame) {
            std::string parseError;
            if (const auto reply = engine::JsonRecord::FromJson<PlayGameResponse>(result.body, &parseError)) {
                PlayerPrefs::SetString(SESSION_KEY, reply->sessionId);
                PlayerPrefs::Save();
            } else {
                Log::Error(text.processingErrorLine + (parseError.empty() ? std::string("the reply is empty") : parseError));
            }
        }
    } else {
        if (text.noticeOnNoResponse) HandleNetworkError();
        Log::Error(text.errorLine + result.error + " - Response: " + result.body);
    }
}

// The stored keys go first, so from here on GetCurrentWalletAddress answers with the guest name
// and new run requests stop early. The wallet component, the menu display and the in-run notices
// are each looked up in the scene and skipped if absent, since a refusal can arrive in the menu or
// during a run.
void API::HandleUnauthorizedError() {
    Log::Error("The access token has expired or is invalid: logging the wallet out");
    for (const char* key : ONLINE_KEYS) PlayerPrefs::DeleteKey(key);
    PlayerPrefs::Save();
    if (auto* wallet = engine::SceneManager::FindObjectOfType<WalletSignOut>()) {
        wallet->Logout();
        Log::Info("Wallet logged out after the access token was refused");
    } else {
        Log::Warning("Wallet SDK component not found; no wallet to log out");
    }
    // A display without an address label is left alone entirely; the two buttons are optional one
    // by one.
    if (auto* menu = engine::SceneManager::FindObjectOfType<WalletDisplay>(); menu && menu->WalletAddressText()) {
        menu->WalletAddressText()->SetText("Guest");
        if (engine::Button* connect = menu->ConnectButton()) connect->GetGameObject()->SetActive(true);
        if (engine::Button* disconnect = menu->DisconnectButton()) disconnect->GetGameObject()->SetActive(false);
    }
    if (auto* notices = engine::SceneManager::FindObjectOfType<InRunNotices>())
        notices->ShowNotification("Session Expired!\nPlease login again");
}

// Changes no stored data, so the player stays signed in and a later request can succeed. Where the
// scene has no notices component, the log line is the only trace.
void API::HandleNetworkError() {
    Log::Error("Network error");
    if (auto* notices = engine::SceneManager::FindObjectOfType<InRunNotices>())
        notices->ShowNotification("Network error!\nPlease try again later");
}

}  // namespace Nocthar

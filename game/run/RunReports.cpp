/*
 * Turns the reports of a run into encrypted payloads for the API and settles whether a retry
 * starts another run. Each report goes from record to JSON to cipher to API call, and an empty
 * cipher is the failure signal along that path, so a report that cannot be encrypted is dropped
 * and not sent as plain text. One template does this for both record types.
 */
#include "game/run/RunReports.hpp"

#include <cstdio>
#include <ctime>

#include "engine/core/JsonRecord.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/storage/Config.hpp"
#include "game/online/API.hpp"
#include "game/online/CryptoUtils.hpp"
#include "game/online/SecureDataManager.hpp"

namespace Nocthar {
namespace {
using Clock = std::chrono::system_clock;

// The calendar part "yyyy-MM-ddTHH:mm:ss" and the fraction of the second in units of
// 10^-digits s; times before 1970 borrow a second so the fraction stays positive.
void Stamp(Clock::time_point t, int digits, std::string& into) {
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    int64_t seconds = ticks / 1000000000;
    int64_t nanos = ticks % 1000000000;
    // Integer division truncates towards zero, so -0.25 s comes out as second 0 with -250000000
    // ns. The borrow makes it second -1 with 750000000 ns, which prints as
    // 1969-12-31T23:59:59.750Z.
    if (nanos < 0) {
        nanos += 1000000000;
        --seconds;
    }
    const std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    int64_t fraction = nanos;
    // Cuts the surplus decimal places without rounding, so the stamp cannot run ahead of the
    // seconds already split off: 123456789 with 3 digits is divided six times and leaves 123, with
    // 7 digits twice and leaves 1234567.
    for (int i = digits; i < 9; ++i) fraction /= 10;
    char text[48];
    // The `*` takes the field width from digits, so a fraction of 5 with 3 digits keeps its
    // leading zeros and prints as .005.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%0*lldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, digits, static_cast<long long>(fraction));
    into.assign(text);
}

std::string Stamp(Clock::time_point t, int digits) {
    std::string text;
    Stamp(t, digits, text);
    return text;
}

template <class T>
std::string EncryptRecord(const T& record) {
    // The key is looked up for each report, so a key set later in the session takes effect with
    // the next one.
    const std::string key = engine::Config::GetString(SecureDataManager::PAYLOAD_KEY_SETTING);
    if (key.empty()) {
        engine::Log::Error("Run report not sent: the payload key is not set");
        return "";
    }
    std::string cipher = CryptoUtils::EncryptToBase64(engine::JsonRecord::ToJson(record), key);
    if (cipher.empty()) engine::Log::Error("Run report not sent: it could not be encrypted");
    return cipher;
}
}  // namespace

std::optional<PlayerBoostingData> RunReports::ReadBoostingData() {
    const std::string json = SecureDataManager::Instance()->LoadSecureData(API::BOOSTING_KEY);
    if (json.empty()) {
        engine::Log::Warning("No boosting record: the run reports carry no wallet");
        return std::nullopt;
    }
    std::string error;
    auto record = engine::JsonRecord::FromJson<PlayerBoostingData>(json, &error);
    if (!record) engine::Log::Warning("The boosting record is not readable: " + error);
    return record;
}

std::string RunReports::WalletAddress(const std::optional<PlayerBoostingData>& record) {
    return record ? record->WalletAddress : std::string();
}

std::string RunReports::UtcMilliseconds(Clock::time_point t) { return Stamp(t, 3); }
void RunReports::UtcMilliseconds(Clock::time_point t, std::string& into) { Stamp(t, 3, into); }
std::string RunReports::UtcRoundTrip(Clock::time_point t) { return Stamp(t, 7); }

std::string RunReports::Encrypt(const PlayGameData& data) { return EncryptRecord(data); }
std::string RunReports::Encrypt(const GameOverData& data) { return EncryptRecord(data); }

void RunReports::SendPlayGame(const PlayGameData& data) {
    const std::string cipher = Encrypt(data);
    if (cipher.empty()) {
        // The new run must not carry the previous run's session even so.
        API::ClearSessionId();
        return;
    }
    API::PlayGame(cipher);
}

void RunReports::SendHealthCheck(const GameOverData& data) {
    // Unlike SendPlayGame, a failure here leaves the session id alone, since the report belongs to
    // the run under way.
    const std::string cipher = Encrypt(data);
    if (!cipher.empty()) API::HealthCheck(cipher);
}

void RunReports::SendGameOver(const GameOverData& data) {
    const std::string cipher = Encrypt(data);
    if (!cipher.empty()) API::GameOver(cipher);
}

bool RunReports::RetryOrMenu(int32_t energyConsumption) {
    // Both ways out load a scene, so the time scale is put right before either is chosen.
    engine::Time::SetTimeScale(1);
    const std::optional<PlayerBoostingData> record = ReadBoostingData();
    if (record) {
        const int remain = record->GetRemainEnergy();
        // With 3 left, a cost of 3 passes and a cost of 4 leads to the menu; a cost of 0 still
        // needs 1 left.
        if (remain >= 1 && remain >= energyConsumption) {
            record->PlayGame(energyConsumption);
            engine::SceneManager::LoadScene(engine::SceneManager::ActiveScene().Name());
            return true;
        }
    }
    engine::SceneManager::LoadScene(MENU_SCENE);
    return false;
}

}  // namespace Nocthar

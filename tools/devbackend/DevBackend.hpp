#pragma once
// A local backend that speaks the game's wire contract, for development and tests.
// Under <base>/api it serves:
//   POST /player-boosting-data  {"walletAddress","signature"}: checks the Ed25519
//        signature of the sign-in message against the address (both Base58), then
//        answers a fresh access token, the game version and the player's boosting
//        record enciphered under the payload key;
//   POST /play-game, /health-check, /save-score  {"encryptedData"} with
//        "Authorization: Bearer <token>": decrypts and records the report; play-game
//        spends the report's energy from the player's record and answers a session id.
// Every report is appended, decrypted, as one JSON line to the report log. It listens
// on a loopback address only, over HTTP or over HTTPS with a certificate made at start.
//
// Fault controls make it misbehave on purpose, for every endpoint or one path.
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace devbackend {

struct Faults {
    std::string path;            // "" for every endpoint, else one ("/play-game")
    int status = 0;              // answer with this status instead (0: no)
    bool garbageBody = false;    // answer 200 with a body that is not JSON
    bool wrongKeyRecord = false; // encipher the boosting record under another key
    double delaySeconds = 0;     // wait this long before answering
    bool dropConnection = false; // close the connection without an answer
};

struct PlayerRecord {
    std::string WalletAddress;
    float HP = 0;
    int Armor = 0;
    float Speed = 0;
    float Luck = 0;
    int TotalEnergy = 0;
    int RemainEnergy = 0;
};

struct Options {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port
    bool tls = false;
    std::string payloadKey;
    std::string signInDomain;
    std::string gameVersion = "0.1.0";
    std::string reportLogPath;    // "" for none
    std::string certificatePath;  // with tls: where to write the certificate (PEM)
    // What a wallet that signs in for the first time gets.
    PlayerRecord newPlayer{"", 10.0f, 2, 0.5f, 0.25f, 100, 100};
};

// One request as it arrived.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string Header(const std::string& lowerName) const;
};

class DevBackend {
public:
    explicit DevBackend(Options options);
    ~DevBackend();
    DevBackend(const DevBackend&) = delete;
    DevBackend& operator=(const DevBackend&) = delete;

    // Binds and serves on a thread of its own; false with the reason in error.
    bool Start(std::string* error = nullptr);
    void Stop();
    int Port() const { return port_; }
    // "http://127.0.0.1:PORT/api" (or https).
    std::string BaseUrl() const;
    std::string CertificatePem() const { return certificatePem_; }

    void SetFaults(const Faults& faults);
    void ClearFaults();
    // Every token issued so far stops being accepted (a session that expired).
    void RevokeTokens();
    void SetPlayer(const PlayerRecord& record);
    std::optional<PlayerRecord> Player(const std::string& wallet) const;
    std::vector<RecordedRequest> Requests() const;
    // Every access token handed out, revoked or not (tests look for them in logs).
    std::vector<std::string> IssuedTokens() const;
    // The report log's lines as written (also kept when there is no file).
    std::vector<std::string> Reports() const;

    // The exact text a wallet signs to sign in.
    static std::string SignInMessage(const std::string& domain, const std::string& address);

private:
    void Handle(const httplib::Request& req, httplib::Response& res);
    bool ApplyFaults(const httplib::Request& req, httplib::Response& res, bool& wrongKey);
    void BoostingData(const httplib::Request& req, httplib::Response& res, bool wrongKey);
    void RunReport(const httplib::Request& req, httplib::Response& res, const std::string& path);
    void WriteReport(const std::string& line);

    Options options_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::string certificatePem_;

    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    Faults faults_;
    std::map<std::string, std::string> tokens_;  // token -> wallet
    std::vector<std::string> issued_;
    std::map<std::string, PlayerRecord> players_;
    std::map<std::string, std::string> sessions_;  // session id -> wallet
    int nextSession_ = 1;
    std::vector<RecordedRequest> requests_;
    std::vector<std::string> reports_;
};

}  // namespace devbackend

/*
 * Serves the game's four API endpoints on a loopback address, keeping players, tokens, sessions
 * and reports in memory. Start checks the options, binds the port and runs the server's loop on
 * its own thread; requests then reach Handle on the server's threads, which records them, applies
 * the configured faults and passes them to BoostingData or RunReport. Signing in yields the token
 * that reports need, and play-game yields the session that later reports name. The state shared
 * between those threads and the public methods is guarded by mutex_. Stop ends fault delays before
 * it joins the thread.
 */
#include "devbackend/DevBackend.hpp"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "devbackend/SelfSignedCertificate.hpp"
#include "engine/crypto/Aes256Cbc.hpp"
#include "engine/crypto/Base58.hpp"
#include "engine/crypto/Base64.hpp"
#include "engine/crypto/Ed25519.hpp"
#include "engine/crypto/Hex.hpp"
#include "engine/crypto/SecureRandom.hpp"
#include "engine/crypto/Sha256.hpp"
#include "engine/net/HttpRequest.hpp"

namespace devbackend {
namespace {
using ordered = nlohmann::ordered_json;

const std::string ZERO_IV(engine::Aes256Cbc::IV_SIZE, '\0');

// The payload cipher: AES-256-CBC under the SHA-256 of the key text, zero IV, Base64.
std::string Encipher(const std::string& plain, const std::string& keyText) {
    const auto key = engine::Sha256::Digest(keyText);
    if (!key) return "";
    const auto cipher = engine::Aes256Cbc::Encrypt(*key, ZERO_IV, plain);
    return cipher ? engine::Base64::Encode(*cipher) : "";
}

// Text that isn't Base64 gives nullopt. A wrong key may still yield some bytes, so the caller has
// to check that the result parses as a report.
std::optional<std::string> Decipher(const std::string& base64, const std::string& keyText) {
    const auto key = engine::Sha256::Digest(keyText);
    const auto cipher = engine::Base64::Decode(base64);
    if (!key || !cipher) return std::nullopt;
    return engine::Aes256Cbc::Decrypt(*key, ZERO_IV, *cipher);
}

ordered RecordJson(const PlayerRecord& p) {
    return ordered{{"WalletAddress", p.WalletAddress}, {"HP", p.HP},
                   {"Armor", p.Armor},                 {"Speed", p.Speed},
                   {"Luck", p.Luck},                   {"TotalEnergy", p.TotalEnergy},
                   {"RemainEnergy", p.RemainEnergy}};
}

void Answer(httplib::Response& res, int status, const ordered& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& message) {
    Answer(res, status, ordered{{"success", false}, {"message", message}});
}

// tolower is undefined for negative values, which a plain char can hold, hence the unsigned char
// parameter.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Ports are stored in network byte order. Any other address family gives -1, which equals no real
// port.
int PortOf(const sockaddr_storage& a) {
    if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
    return -1;
}

// Closes the connection that carried req, with nothing answered. The server does not
// hand out its sockets, so this finds it among the process's own: the one whose local
// port is the server's and whose peer port is the client's.
void DropConnection(const httplib::Request& req, int serverPort) {
    if (req.ssl) {
        // A TLS request carries its SSL object, which knows the socket, so no search is needed.
        const int fd = SSL_get_fd(req.ssl);
        // shutdown ends the traffic but leaves the descriptor open, because the server still owns
        // it and will close it itself.
        if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
        return;
    }
    for (int fd = 3; fd < 65536; ++fd) {
        sockaddr_storage local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        // Unused numbers and descriptors that aren't sockets fail here and are passed over; the
        // search starts after the three standard streams.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
        if (PortOf(local) != serverPort) continue;
        // The listening socket shares the server's port but has no peer, so it drops out here.
        // When the client lives in the same process, its own socket has the ports the other way
        // round: with server port 40000 and client port 51000, only the accepted socket is local
        // 40000 and peer 51000.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        if (PortOf(peer) != req.remote_port) continue;
        ::shutdown(fd, SHUT_RDWR);
        return;
    }
}

std::string NewToken() {
    // 32 random bytes become a token of 64 hex digits.
    const auto bytes = engine::SecureRandom::Bytes(32);
    return bytes ? engine::Hex::Encode(*bytes) : "";
}
}  // namespace

// Handle stores the names in lower case, so "Content-Type" must be asked for as "content-type". A
// header that wasn't sent gives an empty string.
std::string RecordedRequest::Header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? "" : it->second;
}

DevBackend::DevBackend(Options options) : options_(std::move(options)) {}

DevBackend::~DevBackend() { Stop(); }

// The exact bytes the wallet has to sign. BoostingData rebuilds them to verify the signature, so a
// change in wording, spacing or domain on one side alone makes every sign-in fail.
std::string DevBackend::SignInMessage(const std::string& domain, const std::string& address) {
    return domain + " wants you to sign in with your Solana account: " + address + "\n\nYou are proving you own " +
           address;
}

// Calling this on a running server changes nothing and returns true. On failure it returns false,
// with the reason in error if one was passed.
bool DevBackend::Start(std::string* error) {
    if (server_) return true;
    const std::string host = options_.host.find(':') != std::string::npos ? "[" + options_.host + "]" : options_.host;
    if (!engine::HttpRequest::IsLoopbackUrl("http://" + host + "/")) {
        if (error) *error = options_.host + " is not a loopback address: the local backend serves this machine only";
        return false;
    }
    if (options_.payloadKey.empty()) {
        if (error) *error = "no payload key: set it as for the game (NOCTHAR_PAYLOAD_KEY)";
        return false;
    }
    if (options_.tls) {
        std::string why;
        auto cert = SelfSignedCertificate::Make(&why);
        if (!cert) {
            if (error) *error = why;
            return false;
        }
        certificatePem_ = cert->CertificatePem();
        if (!options_.certificatePath.empty()) {
            std::ofstream out(options_.certificatePath, std::ios::binary | std::ios::trunc);
            out << certificatePem_;
            // A stream that failed to open stays failed through the write, so this one test covers
            // the open as well.
            if (!out) {
                if (error) *error = "cannot write the certificate to " + options_.certificatePath;
                return false;
            }
        }
        server_ = std::make_unique<httplib::SSLServer>(cert->Certificate(), cert->Key());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    if (!server_->is_valid()) {
        if (error) *error = "the server could not be set up";
        // Start takes a non-null server_ as running, so a failed attempt must clear it or the next
        // call would report success.
        server_.reset();
        return false;
    }
    // One exchange per connection: a stop never waits on an idle kept-alive client.
    server_->set_keep_alive_max_count(1);
    // Only these four paths reach Handle. Other requests are answered by the library and don't
    // show up in Requests().
    server_->Post(R"(/api/(player-boosting-data|play-game|health-check|save-score))",
                  [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
    // Port 0 lets the system choose a free port; BaseUrl then reports the one chosen.
    port_ = options_.port == 0 ? server_->bind_to_any_port(options_.host)
                               : (server_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port_ <= 0) {
        if (error) *error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
        server_.reset();
        return false;
    }
    {
        // An earlier Stop left the flag set; without this, a restarted server would cut every
        // fault delay to nothing.
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The server ignores a stop until its loop runs: wait for it, so that none is lost.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// Does nothing when the server isn't running, so the destructor can follow an explicit Stop.
// Players, tokens and reports are kept.
void DevBackend::Stop() {
    if (!server_) return;
    {
        // Setting the flag under the mutex means a handler about to wait can't miss the wake-up.
        // This has to come before the join, which would otherwise last until a handler's fault
        // delay had run out.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
    // The thread uses server_ until it is joined, so the server is destroyed only after that.
    server_.reset();
}

std::string DevBackend::BaseUrl() const {
    const bool v6 = options_.host.find(':') != std::string::npos;
    return std::string(options_.tls ? "https" : "http") + "://" + (v6 ? "[" + options_.host + "]" : options_.host) +
           ":" + std::to_string(port_) + "/api";
}

// Faults stay in force for every matching request until they are replaced or cleared; they are not
// used up by one request.
void DevBackend::SetFaults(const Faults& faults) {
    std::lock_guard lock(mutex_);
    faults_ = faults;
}
void DevBackend::ClearFaults() { SetFaults(Faults{}); }

void DevBackend::RevokeTokens() {
    std::lock_guard lock(mutex_);
    // Reports sent with an old token now get 401. issued_ keeps the tokens, so a test can still
    // search output for them.
    tokens_.clear();
}

void DevBackend::SetPlayer(const PlayerRecord& record) {
    std::lock_guard lock(mutex_);
    // Replaces the whole record of a wallet that already exists, its remaining energy included.
    players_[record.WalletAddress] = record;
}

std::optional<PlayerRecord> DevBackend::Player(const std::string& wallet) const {
    std::lock_guard lock(mutex_);
    auto it = players_.find(wallet);
    if (it == players_.end()) return std::nullopt;
    return it->second;
}

std::vector<RecordedRequest> DevBackend::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> DevBackend::IssuedTokens() const {
    std::lock_guard lock(mutex_);
    return issued_;
}

std::vector<std::string> DevBackend::Reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

void DevBackend::Handle(const httplib::Request& req, httplib::Response& res) {
    // Cuts the prefix the route guarantees: "/api/play-game" becomes "/play-game", the form used
    // by the fault path and the report log.
    const std::string path = req.path.substr(std::string("/api").size());
    {
        RecordedRequest r{req.method, req.path, {}, req.body};
        for (const auto& [name, value] : req.headers) {
            // The server files the connection's addresses among the headers: not sent.
            const std::string lower = Lower(name);
            if (lower == "remote_addr" || lower == "remote_port" || lower == "local_addr" || lower == "local_port")
                continue;
            r.headers.emplace(lower, value);
        }
        std::lock_guard lock(mutex_);
        // Recording comes before the faults, so a request that is dropped or refused is still
        // listed.
        requests_.push_back(std::move(r));
    }
    bool wrongKey = false;
    if (ApplyFaults(req, res, wrongKey)) return;
    if (path == "/player-boosting-data") BoostingData(req, res, wrongKey);
    else RunReport(req, res, path);
}

// Returns true when the request is finished with and no handler may run. The first fault that
// applies wins, in the order drop, status, garbage body; a delay comes before any of them and can
// also stand alone.
bool DevBackend::ApplyFaults(const httplib::Request& req, httplib::Response& res, bool& wrongKey) {
    Faults f;
    {
        std::unique_lock lock(mutex_);
        const std::string path = req.path.substr(std::string("/api").size());
        // An empty fault path matches all endpoints.
        if (!faults_.path.empty() && faults_.path != path) return false;
        // Works on a copy, so faults changed during the delay don't affect a request already
        // waiting.
        f = faults_;
        if (f.delaySeconds > 0) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(f.delaySeconds);
            // The wait releases the mutex, so other requests and the test's own calls go on during
            // the delay.
            stopped_.wait_until(lock, until, [this] { return stopping_; });
        }
    }
    if (f.dropConnection) {
        DropConnection(req, port_);
        return true;
    }
    if (f.status != 0) {
        Refuse(res, f.status, "fault: status " + std::to_string(f.status));
        return true;
    }
    if (f.garbageBody) {
        // The status reports success, so the client can find the failure only by examining the
        // body.
        res.status = 200;
        res.set_content("<html>this is not the reply you want {", "text/html");
        return true;
    }
    // The request is still handled normally. Only BoostingData uses the flag; it has no effect on
    // run reports.
    wrongKey = f.wrongKeyRecord;
    return false;
}

void DevBackend::BoostingData(const httplib::Request& req, httplib::Response& res, bool wrongKey) {
    // The comparison is exact: a value with a charset added is refused too.
    if (req.get_header_value("Content-Type") != "application/json")
        return Refuse(res, 415, "the body must be application/json");
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // ends in the 400 below.
    const auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (!body.is_object() || !body.contains("walletAddress") || !body["walletAddress"].is_string() ||
        !body.contains("signature") || !body["signature"].is_string())
        return Refuse(res, 400, "walletAddress and signature are required");
    const std::string wallet = body["walletAddress"];
    const std::string signature = body["signature"];
    const auto publicKey = engine::Base58::Decode(wallet);
    const auto signatureBytes = engine::Base58::Decode(signature);
    if (!publicKey || publicKey->size() != engine::Ed25519::PUBLIC_KEY_SIZE)
        return Refuse(res, 400, "the wallet address is not a Base58 public key");
    // The message is built from the backend's own domain, so a signature made for another domain
    // doesn't verify.
    if (!signatureBytes ||
        !engine::Ed25519::Verify(SignInMessage(options_.signInDomain, wallet), *signatureBytes, *publicKey))
        return Refuse(res, 401, "the signature does not match the wallet");

    const std::string token = NewToken();
    PlayerRecord record;
    {
        std::lock_guard lock(mutex_);
        auto it = players_.find(wallet);
        // A wallet's first sign-in creates its player from the newPlayer option; later ones return
        // the stored record with the energy already spent.
        if (it == players_.end()) {
            PlayerRecord fresh = options_.newPlayer;
            fresh.WalletAddress = wallet;
            it = players_.emplace(wallet, fresh).first;
        }
        record = it->second;
        // Adds a token without removing earlier ones, so a wallet's previous sign-ins remain valid
        // until RevokeTokens.
        tokens_[token] = wallet;
        issued_.push_back(token);
    }
    // The reply still says success and its token works, but the record was encrypted under a key
    // the game doesn't have.
    const std::string key = wrongKey ? options_.payloadKey + "-not-the-key" : options_.payloadKey;
    Answer(res, 200,
           ordered{{"success", true},
                   {"message", "signed in"},
                   {"encryptedData", Encipher(RecordJson(record).dump(), key)},
                   {"token", token},
                   {"version", options_.gameVersion}});
}

void DevBackend::RunReport(const httplib::Request& req, httplib::Response& res, const std::string& path) {
    const std::string auth = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    std::string wallet;
    {
        std::lock_guard lock(mutex_);
        // rfind with position 0 matches only at the start of the header. A missing header or
        // another scheme ends up like an unknown token.
        auto it = auth.rfind(prefix, 0) == 0 ? tokens_.find(auth.substr(prefix.size())) : tokens_.end();
        if (it == tokens_.end()) return Refuse(res, 401, "the access token is missing, expired or unknown");
        // Copied because the iterator may not be used once the lock is gone: RevokeTokens could
        // clear the map.
        wallet = it->second;
    }
    if (req.get_header_value("Content-Type") != "application/json")
        return Refuse(res, 415, "the body must be application/json");
    const auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (!body.is_object() || !body.contains("encryptedData") || !body["encryptedData"].is_string())
        return Refuse(res, 400, "encryptedData is required");
    const auto plain = Decipher(body["encryptedData"].get<std::string>(), options_.payloadKey);
    // The ordered type keeps the fields in the order the game sent them, and so they appear in the
    // log.
    const auto report = plain ? nlohmann::ordered_json::parse(*plain, nullptr, false) : nlohmann::ordered_json();
    if (!plain || !report.is_object()) return Refuse(res, 400, "encryptedData does not decrypt to a report");
    if (report.value("walletAddress", std::string()) != wallet)
        return Refuse(res, 403, "the report is not for the signed-in wallet");

    ordered line{{"endpoint", path}, {"wallet", wallet}};
    ordered answer{{"success", true}, {"message", "recorded"}};
    {
        // One lock covers the energy check, the deduction and the log entry, so two simultaneous
        // requests can't spend the same energy.
        std::lock_guard lock(mutex_);
        if (path == "/play-game") {
            PlayerRecord& player = players_[wallet];
            // A cost that is missing or not an integer becomes -1 and is refused just like a run
            // the player can't afford.
            const auto cost = report.contains("energyConsumption") && report["energyConsumption"].is_number_integer()
                                  ? report["energyConsumption"].get<long long>()
                                  : -1;
            if (cost < 0 || player.RemainEnergy < cost)
                return Refuse(res, 403, "not enough energy for this run");
            player.RemainEnergy -= static_cast<int>(cost);
            const std::string session = "s-" + std::to_string(nextSession_++);
            sessions_[session] = wallet;
            line["sessionId"] = session;
            answer["sessionId"] = session;
        } else {
            const std::string session = report.value("sessionId", std::string());
            auto it = sessions_.find(session);
            line["sessionId"] = session;
            // A report with an unknown session, or another wallet's, is accepted and logged with
            // knownSession false, so a test can see the mismatch.
            line["knownSession"] = it != sessions_.end() && it->second == wallet;
        }
        line["report"] = report;
        // Logged before the reply is sent, so a client that has its answer finds the report
        // already recorded.
        WriteReport(line.dump());
    }
    Answer(res, 200, answer);
}

// The caller must hold mutex_, which protects reports_ and keeps lines in the log file from
// mixing.
void DevBackend::WriteReport(const std::string& line) {
    reports_.push_back(line);
    if (options_.reportLogPath.empty()) return;
    // Opened for each line and closed on return, so other readers see whole lines while the
    // backend runs; appending keeps what earlier runs wrote.
    std::ofstream out(options_.reportLogPath, std::ios::binary | std::ios::app);
    out << line << '\n';
}

}  // namespace devbackend

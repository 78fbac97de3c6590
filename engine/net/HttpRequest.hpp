#pragma once
// An HTTP POST with a raw body and headers, run by the frame loop: Send starts it and
// returns at once, the network module advances every transfer once a frame on the
// main thread (never blocking), and a routine waits for the end with
//     co_await request.Wait();
// The whole exchange has a time limit (connection, sending and reply together).
// Certificates are verified, redirects are not followed, and only https is spoken,
// except plain http to a loopback address (a local development backend). The setting
// "tlsCaFile" names a file of certificates to trust instead of the system's.
//
// Destroying a request that is still running aborts it: the routine that owns it may
// be stopped at any time.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.hpp"
#include "engine/net/HttpResult.hpp"

namespace engine {

class HttpRequest {
public:
    static constexpr int DEFAULT_TIMEOUT_SECONDS = 15;
    // Replies larger than this end the exchange as a failure.
    static constexpr size_t MAX_BODY_BYTES = 4 * 1024 * 1024;

    HttpRequest(std::string url, std::string body);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Before Send. A header set twice keeps the last value.
    void SetHeader(const std::string& name, const std::string& value);
    void SetTimeoutSeconds(int seconds);

    // Starts the exchange (once; later calls do nothing). A URL that may not be
    // contacted ends it at once, unsent.
    void Send();
    bool IsSent() const;
    bool IsDone() const;
    // Ends when the exchange has ended (at once when it already has or was never sent).
    Routine Wait();

    const HttpResult& Result() const;
    const std::string& Url() const;

    // Why a URL may not be contacted, or nothing when it may: https anywhere, http to
    // 127.0.0.0/8, ::1 or localhost only.
    static std::optional<std::string> RefusalOf(const std::string& url);
    // Whether the host of a URL is a loopback address.
    static bool IsLoopbackUrl(const std::string& url);

    struct Transfer;

private:
    std::unique_ptr<Transfer> transfer_;
};

}  // namespace engine

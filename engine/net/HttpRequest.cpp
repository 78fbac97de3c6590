/*
 * Runs one HTTP POST through libcurl without blocking. Send checks the URL and the headers, sets
 * up an easy handle and gives the transfer to the network module; OnBody collects the reply, and
 * Finish or Fail writes the result, sets done and frees the libcurl objects. All state sits in the
 * heap-allocated Transfer, whose address libcurl holds while the exchange runs, so it must stay in
 * place until done is set or the transfer is aborted.
 */
#include "engine/net/HttpRequest.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

#include "engine/net/HttpTransfer.hpp"
#include "engine/net/NetModule.hpp"
#include "engine/storage/Config.hpp"

namespace engine {
namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpRequest::Transfer*>(user);
    const size_t n = size * count;
    // Tested before appending, so the body never exceeds the limit: with 4194000 bytes held, 304
    // more are kept (exactly 4 MiB), while 305 end the transfer.
    if (t->result.body.size() + n > HttpRequest::MAX_BODY_BYTES) {
        t->tooLarge = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    t->result.body.append(data, n);
    return n;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

struct UrlParts {
    std::string scheme;
    std::string host;
};

// Gives nothing unless both scheme and host can be read; a URL without a scheme fails in
// curl_url_set, as no default is asked for. Both parts come back in lower case, so callers can
// compare them directly.
std::optional<UrlParts> Parse(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    std::optional<UrlParts> parts;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK)
            parts = UrlParts{Lower(scheme), Lower(host)};
        // Both pointers start null and curl_free accepts null, so this also covers a get that
        // failed.
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(u);
    return parts;
}

bool IsLoopbackHost(std::string host) {
    if (host == "localhost") return true;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

}  // namespace

void HttpRequest::Transfer::Finish(CURLcode code) {
    long status = 0;
    // Must come before Release, which destroys the handle; the status stays 0 when no reply came.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    result.responseCode = status;
    if (code != CURLE_OK) {
        result.success = false;
        // Checked first, because libcurl itself would report only a write error here.
        if (tooLarge) result.error = "the reply is larger than " + std::to_string(MAX_BODY_BYTES) + " bytes";
        else result.error = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
    } else if (status < 200 || status >= 300) {
        result.success = false;
        // Redirects are not followed, so a 302 ends here as a failure too, with its body kept.
        result.error = "HTTP error " + std::to_string(status);
    } else {
        result.success = true;
        result.error.clear();
    }
    done = true;
    Release();
}

void HttpRequest::Transfer::Fail(std::string error) {
    result.success = false;
    result.error = std::move(error);
    done = true;
    Release();
}

// Nulls what it frees, so the destructor may call it again after Finish or Fail. The easy handle
// goes first, as it still refers to the header list.
void HttpRequest::Transfer::Release() {
    if (easy) curl_easy_cleanup(easy);
    easy = nullptr;
    if (headerList) curl_slist_free_all(headerList);
    headerList = nullptr;
}

HttpRequest::HttpRequest(std::string url, std::string body) : transfer_(std::make_unique<Transfer>()) {
    transfer_->url = std::move(url);
    transfer_->body = std::move(body);
}

HttpRequest::~HttpRequest() {
    // libcurl must let go of the transfer before the member is destroyed.
    if (transfer_->sent && !transfer_->done) NetModule::Abort(*transfer_);
}

void HttpRequest::SetHeader(const std::string& name, const std::string& value) {
    auto& hs = transfer_->headers;
    const std::string key = Lower(name);
    // Names are compared without regard to case: setting "x-id" after "X-Id" replaces it, and the
    // new pair goes to the end.
    hs.erase(std::remove_if(hs.begin(), hs.end(), [&](const auto& h) { return Lower(h.first) == key; }), hs.end());
    hs.emplace_back(name, value);
}

void HttpRequest::SetTimeoutSeconds(int seconds) { transfer_->timeoutSeconds = seconds; }

void HttpRequest::Send() {
    Transfer& t = *transfer_;
    if (t.sent) return;
    // Set before the checks, so a refused request counts as sent and done, and its error can be
    // read from Result.
    t.sent = true;
    if (auto refusal = RefusalOf(t.url)) return t.Fail(*refusal);
    for (const auto& [name, value] : t.headers) {
        // A line break in a header would let a value add headers of its own.
        if ((name + value).find_first_of("\r\n") != std::string::npos || name.empty())
            return t.Fail("a request header holds a line break or has no name");
    }
    t.easy = curl_easy_init();
    if (!t.easy) return t.Fail("libcurl could not make a transfer");
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying the bytes, so the body must not change until the
    // exchange ends. The explicit size lets the body hold zero bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string caFile = Config::GetString("tlsCaFile");
    if (!caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, caFile.c_str());
    // A zero or negative limit would mean no limit at all in libcurl.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(t.timeoutSeconds, 1)) * 1000L);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    // No "Expect: 100-continue" round trip: the body goes with the headers.
    t.headerList = curl_slist_append(t.headerList, "Expect:");
    for (const auto& [name, value] : t.headers)
        t.headerList = curl_slist_append(t.headerList, (name + ": " + value).c_str());
    // The list is not copied either; the Transfer owns it until Release.
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
    if (!NetModule::Start(t)) t.Fail("libcurl could not start the transfer");
}

bool HttpRequest::IsSent() const { return transfer_->sent; }
bool HttpRequest::IsDone() const { return transfer_->done; }

// Reads the request again on each frame, so the request must outlive this routine.
Routine HttpRequest::Wait() {
    while (transfer_->sent && !transfer_->done) co_await NextFrame();
}

const HttpResult& HttpRequest::Result() const { return transfer_->result; }
const std::string& HttpRequest::Url() const { return transfer_->url; }

// An https URL passes whatever its host. Plain http to "localhost" passes too, to another host it
// gets the advice to use https, and a scheme such as ftp gets the last message.
std::optional<std::string> HttpRequest::RefusalOf(const std::string& url) {
    const auto parts = Parse(url);
    if (!parts) return "not a valid URL";
    if (parts->scheme == "https") return std::nullopt;
    if (parts->scheme == "http" && IsLoopbackHost(parts->host)) return std::nullopt;
    if (parts->scheme == "http") return "plain http is allowed only to a loopback address; use https";
    return "only https URLs may be contacted";
}

// Ignores the scheme, so https to localhost counts as well; an invalid URL gives false.
bool HttpRequest::IsLoopbackUrl(const std::string& url) {
    const auto parts = Parse(url);
    return parts && IsLoopbackHost(parts->host);
}

}  // namespace engine

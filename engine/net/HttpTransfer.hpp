#pragma once
// The libcurl side of one HttpRequest (engine/net only).
#include <curl/curl.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpRequest.hpp"

namespace engine {

struct HttpRequest::Transfer {
    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    int timeoutSeconds = DEFAULT_TIMEOUT_SECONDS;

    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool sent = false;
    bool done = false;
    bool tooLarge = false;
    HttpResult result;

    ~Transfer() { Release(); }
    // Ends the exchange with libcurl's verdict (the multi handle has let go of it).
    void Finish(CURLcode code);
    // Ends it unsent or aborted.
    void Fail(std::string error);
    void Release();
};

}  // namespace engine

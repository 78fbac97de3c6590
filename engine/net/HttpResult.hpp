#pragma once
// What an HTTP exchange ended with. success: a reply with a 2xx status arrived whole.
// responseCode: the reply's status, 0 when no reply arrived (no connection, a timeout,
// a dropped connection, a refused URL). error: why it failed, "" on success; never
// holds a header or body byte, so it may be logged. body: what the reply carried,
// also after an error status.
#include <cstdint>
#include <string>

namespace engine {

struct HttpResult {
    bool success = false;
    int64_t responseCode = 0;
    std::string error;
    std::string body;
};

}  // namespace engine

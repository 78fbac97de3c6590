#pragma once
// The reason of the last OpenSSL failure, as a short text for error lines. OpenSSL's
// reasons name what went wrong ("bad decrypt"), never the data.
#include <string>

namespace engine {

class OpenSslError {
public:
    // Takes the thread's queued errors and returns the reason of the first one, or
    // fallback when none is queued.
    static std::string Take(const char* fallback);
};

}  // namespace engine

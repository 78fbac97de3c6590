#pragma once
// The reply of the boosting-data request: the access token, the current game version
// and the boosting record enciphered under the payload key. success and message are
// carried but not read.
#include <string>

#include "engine/core/Reflect.hpp"

namespace Nocthar {

struct AuthenticateResponse {
    bool success = false;
    std::string message;
    std::string encryptedData;
    std::string token;
    std::string version;

    void Reflect(engine::Reflector& r) {
        r("success", success);
        r("message", message);
        r("encryptedData", encryptedData);
        r("token", token);
        r("version", version);
    }
};

}  // namespace Nocthar

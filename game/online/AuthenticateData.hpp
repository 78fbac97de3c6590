#pragma once
// The body of the boosting-data request: the wallet and its Base58 signature of the
// sign-in message.
#include <string>

#include "engine/core/Reflect.hpp"

namespace Nocthar {

struct AuthenticateData {
    std::string walletAddress;
    std::string signature;

    void Reflect(engine::Reflector& r) {
        r("walletAddress", walletAddress);
        r("signature", signature);
    }
};

}  // namespace Nocthar

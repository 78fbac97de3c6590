#pragma once
// The body of the three run reports: the report's JSON enciphered by its sender.
#include <string>

#include "engine/core/Reflect.hpp"

namespace Nocthar {

struct RequestData {
    std::string encryptedData;

    void Reflect(engine::Reflector& r) { r("encryptedData", encryptedData); }
};

}  // namespace Nocthar

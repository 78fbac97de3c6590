#pragma once
// Bytes from the operating system's cryptographic random source (OpenSSL's RAND).
#include <optional>
#include <string>

namespace engine {

class SecureRandom {
public:
    // Nothing when the source fails.
    static std::optional<std::string> Bytes(size_t count);
};

}  // namespace engine

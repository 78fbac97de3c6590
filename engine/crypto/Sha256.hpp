#pragma once
// SHA-256 over OpenSSL's EVP interface.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
public:
    static constexpr size_t DIGEST_SIZE = 32;
    // The 32-byte digest of data, or nothing (with the reason in error) on failure.
    static std::optional<std::string> Digest(std::string_view data, std::string* error = nullptr);
};

}  // namespace engine

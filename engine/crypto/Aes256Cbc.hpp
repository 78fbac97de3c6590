#pragma once
// AES-256 in CBC mode with PKCS#7 padding over OpenSSL's EVP interface. Keys are 32
// bytes, initialisation vectors 16; texts are bytes.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Aes256Cbc {
public:
    static constexpr size_t KEY_SIZE = 32;
    static constexpr size_t IV_SIZE = 16;
    static constexpr size_t BLOCK_SIZE = 16;

    // Nothing, with the reason in error, on failure (a key or IV of the wrong size, a
    // ciphertext that is not whole blocks, bad padding).
    static std::optional<std::string> Encrypt(std::string_view key, std::string_view iv, std::string_view plain,
                                              std::string* error = nullptr);
    static std::optional<std::string> Decrypt(std::string_view key, std::string_view iv, std::string_view cipher,
                                              std::string* error = nullptr);
};

}  // namespace engine

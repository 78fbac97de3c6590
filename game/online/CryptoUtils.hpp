#pragma once
// Text-in, text-out helpers for what the game exchanges with its backend and keeps on
// the device: AES-256-CBC (PKCS#7, zero IV) under the SHA-256 of a key text, Base64,
// a salted SHA-256 checksum, and the sealed form "ciphertext|checksum". Every result
// is "" after a failure, which is logged; keys and texts never are.
#include <string>

namespace Nocthar {

class CryptoUtils {
public:
    static std::string EncryptToBase64(const std::string& plainText, const std::string& key);
    static std::string DecryptFromBase64(const std::string& base64Text, const std::string& key);
    static std::string CreateChecksum(const std::string& data, const std::string& salt);
    static std::string EncryptWithChecksum(const std::string& plainText, const std::string& key,
                                           const std::string& salt);
    static std::string DecryptWithChecksum(const std::string& encryptedData, const std::string& key,
                                           const std::string& salt);
};

}  // namespace Nocthar

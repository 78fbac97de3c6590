/*
 * Turns text into sealed text and back for the backend exchange and the stored records. Two inner
 * routines do the cipher work and report a reason through an error string; the public methods
 * around them catch exceptions, log the reason and return "". Sealing encrypts first and then
 * checksums the Base64 ciphertext, so opening can check the checksum before anything is decrypted.
 * No state is kept between calls.
 */
#include "game/online/CryptoUtils.hpp"

#include <openssl/crypto.h>

#include <exception>
#include <optional>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/TextUtil.hpp"
#include "engine/crypto/Aes256Cbc.hpp"
#include "engine/crypto/Base64.hpp"
#include "engine/crypto/Sha256.hpp"

namespace Nocthar {
namespace {
using engine::Log;

// The backend and the stored records use a zero IV: it is part of the format.
const std::string ZERO_IV(engine::Aes256Cbc::IV_SIZE, '\0');

// The AES key of a key text: never decoded as hex, always the digest of its bytes.
std::optional<std::string> DeriveKey(const std::string& keyText, std::string& error) {
    // A SHA-256 digest is 32 bytes, exactly the AES-256 key size, so a key text of any length will
    // do.
    return engine::Sha256::Digest(keyText, &error);
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        size_t len;
        // lo and hi bound the second byte only, and four lead bytes narrow them. E0 80 80 is
        // refused as overlong because 80 is below A0; ED A0 80, the surrogate U+D800, is refused
        // because A0 is above 9F.
        unsigned char lo = 0x80, hi = 0xBF;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // Must come before the reads below: a text that ends in the middle of a sequence would
        // otherwise be read past its end.
        if (i + len > n) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (size_t k = 2; k < len; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
        i += len;
    }
    return true;
}

// Gives the Base64 ciphertext, or "" on failure. PKCS#7 pads even an empty text to a full 16-byte
// block, so a success is never empty and the caller can test the result itself.
std::string EncryptOrReason(const std::string& plainText, const std::string& key, std::string& error) {
    if (!IsValidUtf8(plainText)) {
        error = "the text is not valid UTF-8";
        return "";
    }
    const auto aesKey = DeriveKey(key, error);
    if (!aesKey) return "";
    const auto cipher = engine::Aes256Cbc::Encrypt(*aesKey, ZERO_IV, plainText, &error);
    if (!cipher) return "";
    return engine::Base64::Encode(*cipher);
}

// Here "" can be a genuine result, the decryption of an empty text, so the caller has to judge
// success by error and not by the result.
std::string DecryptOrReason(const std::string& base64Text, const std::string& key, std::string& error) {
    // A JSON string value copied with its quotes still decrypts.
    const size_t first = base64Text.find_first_not_of('"');
    // For a quoted "QUJD" the first kept index is 1 and the last is 4, so 4 characters remain. A
    // text of nothing but quotes becomes empty; substr would throw if given npos as its start.
    const std::string text =
        first == std::string::npos ? std::string() : base64Text.substr(first, base64Text.find_last_not_of('"') - first + 1);
    const auto aesKey = DeriveKey(key, error);
    if (!aesKey) return "";
    const auto cipher = engine::Base64::Decode(text);
    if (!cipher) {
        error = "the input is not a valid Base-64 string";
        return "";
    }
    auto plain = engine::Aes256Cbc::Decrypt(*aesKey, ZERO_IV, *cipher, &error);
    if (!plain) return "";
    // A wrong key can by chance leave valid padding behind, and the UTF-8 check then stops most
    // such garbage. The rejected bytes are wiped before their memory is released.
    if (!IsValidUtf8(*plain)) {
        OPENSSL_cleanse(plain->data(), plain->size());
        error = "the decrypted text is not valid UTF-8";
        return "";
    }
    return std::move(*plain);
}
}  // namespace

std::string CryptoUtils::EncryptToBase64(const std::string& plainText, const std::string& key) {
    std::string error;
    try {
        std::string result = EncryptOrReason(plainText, key, error);
        if (!result.empty()) return result;
    } catch (const std::exception& e) {
        error = e.what();
    }
    Log::Error("Error in EncryptToBase64: " + error);
    return "";
}

std::string CryptoUtils::DecryptFromBase64(const std::string& base64Text, const std::string& key) {
    std::string error;
    try {
        std::string result = DecryptOrReason(base64Text, key, error);
        // An empty result with no error is a valid empty text and is returned without a log line.
        if (error.empty()) return result;
    } catch (const std::exception& e) {
        error = e.what();
    }
    Log::Error("Error in DecryptFromBase64: " + error);
    return "";
}

// The salt follows the data directly, and that order is part of the format: changing it would
// invalidate every stored checksum. The 32-byte digest becomes 44 Base64 characters.
std::string CryptoUtils::CreateChecksum(const std::string& data, const std::string& salt) {
    std::string error;
    try {
        if (const auto digest = engine::Sha256::Digest(data + salt, &error)) return engine::Base64::Encode(*digest);
    } catch (const std::exception& e) {
        error = e.what();
    }
    Log::Error("Error in CreateChecksum: " + error);
    return "";
}

std::string CryptoUtils::EncryptWithChecksum(const std::string& plainText, const std::string& key,
                                             const std::string& salt) {
    const std::string cipher = EncryptToBase64(plainText, key);
    // A failed encryption (already logged) seals nothing: "|" + checksum would pass for
    // a record.
    if (cipher.empty()) return "";
    const std::string checksum = CreateChecksum(cipher, salt);
    if (checksum.empty()) return "";
    // The Base64 alphabet has no "|", so a sealed text splits into exactly two parts again.
    return cipher + "|" + checksum;
}

std::string CryptoUtils::DecryptWithChecksum(const std::string& encryptedData, const std::string& key,
                                             const std::string& salt) {
    try {
        const std::vector<std::string> parts = engine::SplitKeepingEmpty(encryptedData, '|');
        if (parts.size() != 2) {
            Log::Warning("Invalid encrypted data format");
            return "";
        }
        const std::string expected = CreateChecksum(parts[0], salt);
        // A failed checksum is "" and would equal the empty second part of a record such as
        // "abc|", hence the first test. The sizes must agree before CRYPTO_memcmp, which reads the
        // same number of bytes from both sides and takes a time that does not depend on where they
        // differ.
        const bool matches = !expected.empty() && expected.size() == parts[1].size() &&
                             CRYPTO_memcmp(expected.data(), parts[1].data(), expected.size()) == 0;
        if (!matches) {
            Log::Warning("Data integrity check failed - data may have been tampered with");
            return "";
        }
        return DecryptFromBase64(parts[0], key);
    } catch (const std::exception& e) {
        Log::Error(std::string("Error decrypting data: ") + e.what());
        return "";
    }
}

}  // namespace Nocthar

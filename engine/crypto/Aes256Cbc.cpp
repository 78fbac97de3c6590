/*
 * Encrypts or decrypts a whole byte string in one call. Both public methods are thin fronts for
 * Run, which checks the sizes and then drives one OpenSSL context through init, update and final,
 * a flag choosing the direction. Nothing is kept between calls, and a failure at any step leaves
 * through the same lambda.
 */
#include "engine/crypto/Aes256Cbc.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>

#include "engine/crypto/OpenSslError.hpp"

namespace engine {
namespace {
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

std::optional<std::string> Run(bool encrypt, std::string_view key, std::string_view iv, std::string_view in,
                               std::string* error) {
    // Take runs even when error is null, because it also empties the thread's OpenSSL error queue.
    auto fail = [&](const char* fallback) -> std::optional<std::string> {
        const std::string reason = OpenSslError::Take(fallback);
        if (error) *error = reason;
        return std::nullopt;
    };
    // OpenSSL gets the key and IV as bare pointers without a length, so a shorter view would be
    // read past its end.
    if (key.size() != Aes256Cbc::KEY_SIZE) return fail("the key is not 32 bytes");
    if (iv.size() != Aes256Cbc::IV_SIZE) return fail("the initialisation vector is not 16 bytes");
    // EVP counts in int, and the output can be one block longer than the input.
    if (in.size() > static_cast<size_t>(INT_MAX) - Aes256Cbc::BLOCK_SIZE) return fail("the text is too long");
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return fail("out of memory");
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1)
        return fail("cipher set-up failed");
    // Room for the padding, which adds 1 to 16 bytes: 5 bytes encrypt to 16, and 16 encrypt to 32.
    std::string out(in.size() + Aes256Cbc::BLOCK_SIZE, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    int n = 0;
    int total = 0;
    if (EVP_CipherUpdate(ctx.get(), o, &n, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1)
        return fail(encrypt ? "encryption failed" : "decryption failed");
    total = n;
    // Writes the held-back last block after the bytes already produced. When decrypting, bad
    // padding or an incomplete block shows only here.
    if (EVP_CipherFinal_ex(ctx.get(), o + total, &n) != 1) {
        // The buffer may already hold decrypted text, so it is wiped before it is freed.
        OPENSSL_cleanse(out.data(), out.size());
        return fail(encrypt ? "encryption failed" : "bad decrypt");
    }
    total += n;
    out.resize(static_cast<size_t>(total));
    return out;
}
}  // namespace

std::optional<std::string> Aes256Cbc::Encrypt(std::string_view key, std::string_view iv, std::string_view plain,
                                              std::string* error) {
    return Run(true, key, iv, plain, error);
}

std::optional<std::string> Aes256Cbc::Decrypt(std::string_view key, std::string_view iv, std::string_view cipher,
                                              std::string* error) {
    return Run(false, key, iv, cipher, error);
}

}  // namespace engine

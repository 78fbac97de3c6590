// Vectors: SHA-256 from FIPS 180-2; AES-256-CBC from NIST SP 800-38A F.2.5 (first
// block), its PKCS#7-padded form made with
//   printf 6bc1bee22e409f96e93d7e117393172a | xxd -r -p | openssl enc -aes-256-cbc
//     -K 603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4
//     -iv 000102030405060708090a0b0c0d0e0f | xxd -p
// (one command line)
#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/Aes256Cbc.hpp"
#include "engine/crypto/Hex.hpp"
#include "engine/crypto/SecureRandom.hpp"
#include "engine/crypto/Sha256.hpp"

using engine::Aes256Cbc;
using engine::Hex;

namespace {

std::string Unhex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

TEST(Sha256Test, MatchesTheStandardVectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& [data, digest] : cases) {
        const auto d = engine::Sha256::Digest(data);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(Hex::Encode(*d), digest) << data;
    }
}

const std::string KEY = Unhex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const std::string IV = Unhex("000102030405060708090a0b0c0d0e0f");
const std::string PLAIN = Unhex("6bc1bee22e409f96e93d7e117393172a");
// PLAIN fills exactly one block, so PKCS#7 adds a whole second one of sixteen 0x10 bytes: 32 bytes
// of ciphertext for 16 of text.
const std::string CIPHER = Unhex("f58c4c04d6e5f1ba779eabfb5f7bfbd6485a5c81519cf378fa36d42b8547edc0");

TEST(Aes256CbcTest, MatchesTheNistVectorWithPkcs7Padding) {
    const auto c = Aes256Cbc::Encrypt(KEY, IV, PLAIN);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(Hex::Encode(*c), Hex::Encode(CIPHER));
    const auto p = Aes256Cbc::Decrypt(KEY, IV, CIPHER);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(*p, PLAIN);
}

TEST(Aes256CbcTest, PadsToWholeBlocks) {
    for (size_t n : {0u, 1u, 15u, 16u, 17u, 100u}) {
        const auto c = Aes256Cbc::Encrypt(KEY, IV, std::string(n, 'a'));
        ASSERT_TRUE(c.has_value());
        // Padding adds at least one byte, so a full block grows by another: 15 bytes give 16, 16
        // give 32 and 100 give 112.
        EXPECT_EQ(c->size(), (n / 16 + 1) * 16) << n;
        // A failed decryption turns into "?", which equals none of the texts, the empty one
        // included.
        EXPECT_EQ(Aes256Cbc::Decrypt(KEY, IV, *c).value_or("?"), std::string(n, 'a'));
    }
}

TEST(Aes256CbcTest, RefusesBadInputWithAReason) {
    std::string corrupted = CIPHER;
    // The last block holds nothing but padding here. One changed bit scrambles the whole block on
    // decryption, and with fixed inputs the outcome is the same on every run.
    corrupted.back() ^= 0x01;  // breaks the padding of the last block
    // Each case spoils one argument: a 16-byte key, an 8-byte iv, a ciphertext of one block and 4
    // bytes, an empty one, which padding can't produce, and the corrupted one.
    struct Case {
        const char* name;
        std::string key, iv, cipher;
    } cases[] = {
        {"short key", KEY.substr(0, 16), IV, CIPHER},
        {"short iv", KEY, IV.substr(0, 8), CIPHER},
        {"not whole blocks", KEY, IV, CIPHER.substr(0, 20)},
        {"empty", KEY, IV, ""},
        {"bad padding", KEY, IV, corrupted},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so that a reason left by an earlier case can't pass for this
        // one.
        std::string error;
        EXPECT_FALSE(Aes256Cbc::Decrypt(c.key, c.iv, c.cipher, &error).has_value()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    std::string error;
    EXPECT_FALSE(Aes256Cbc::Encrypt(KEY.substr(1), IV, PLAIN, &error).has_value());
    EXPECT_EQ(error, "the key is not 32 bytes");
}

TEST(SecureRandomTest, GivesTheAskedNumberOfDistinctBytes) {
    const auto a = engine::SecureRandom::Bytes(32);
    const auto b = engine::SecureRandom::Bytes(32);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 32u);
    // Two independent draws of 32 random bytes agree with a chance of 1 in 2^256, so equal results
    // mean a repeating generator.
    EXPECT_NE(*a, *b);
    // Asking for nothing is valid: the "?" tells a failure from an empty result.
    EXPECT_EQ(engine::SecureRandom::Bytes(0).value_or("?"), "");
}

}  // namespace

// Base58 against texts computed independently (big-integer division by 58), and
// Ed25519 against the first test vector of RFC 8032.
#include <gtest/gtest.h>

#include "engine/crypto/Base58.hpp"
#include "engine/crypto/Ed25519.hpp"

using engine::Base58;
using engine::Ed25519;

namespace {
// Each pass joins two hex digits into one byte, so the 64 digits of RFC_SEED give 32 bytes; the i
// + 1 bound leaves out a lone last digit.
std::string Bytes(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

const std::string RFC_SEED = Bytes("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
const std::string RFC_PUBLIC = Bytes("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
const std::string RFC_SIGNATURE = Bytes(
    "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24"
    "655141438e7a100b");
}  // namespace

TEST(Base58Test, EncodesAndDecodesKnownTexts) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // A zero byte at the front becomes one '1', and the rest is written as a number in base 58: 00
    // 00 01 02 gives "11" and then 258 = 4 * 58 + 26, the digits '5' and 'T'. The lengths passed
    // to std::string keep the zero bytes, where a plain literal would end at the first.
    const Case cases[] = {
        {"", ""},
        {std::string("\0", 1), "1"},
        {std::string("\0\0\x01\x02", 4), "115T"},
        {"Hello World!", "2NEpo7TZRRrLZSi2U"},
        {"\xff\xff\xff\xff", "7YXq9G"},
        {RFC_PUBLIC, "FVen3X669xLzsi6N2V91DoiyzHzg1uAgqiT8jZ9nS96Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base58::Encode(c.bytes), c.text);
        const auto back = Base58::Decode(c.text);
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(*back, c.bytes) << c.text;
    }
}

TEST(Base58Test, RefusesCharactersOutsideTheAlphabet) {
    // The first four look like other characters and are not in the alphabet. The text with a line
    // break is a valid one from above, so Decode must not trim its input.
    for (const char* bad : {"0", "O", "I", "l", "abc def", "2NEpo7TZRRrLZSi2U\n", "+"})
        EXPECT_FALSE(Base58::Decode(bad).has_value()) << bad;
}

TEST(Ed25519Test, SignsAndVerifiesTheRfcVector) {
    const auto pair = Ed25519::FromSeed(RFC_SEED);
    ASSERT_TRUE(pair.has_value());
    EXPECT_EQ(pair->publicKey, RFC_PUBLIC);
    // Ed25519 signatures are deterministic, so the result can be compared with fixed bytes.
    const auto signature = Ed25519::Sign("", pair->secretKey);
    ASSERT_TRUE(signature.has_value());
    EXPECT_EQ(*signature, RFC_SIGNATURE);
    EXPECT_TRUE(Ed25519::Verify("", RFC_SIGNATURE, RFC_PUBLIC));
}

TEST(Ed25519Test, RefusesAnyChangeAndWrongSizes) {
    const auto pair = Ed25519::Generate();
    ASSERT_TRUE(pair.has_value());
    const std::string message = "sign in";
    const std::string signature = *Ed25519::Sign(message, pair->secretKey);
    EXPECT_TRUE(Ed25519::Verify(message, signature, pair->publicKey));
    std::string flipped = signature;
    // One changed bit must be enough. The checks below spoil one argument at a time, so each
    // refusal has a single cause; substr(1) leaves 63 bytes of signature or 31 of key.
    flipped[10] ^= 1;
    EXPECT_FALSE(Ed25519::Verify(message, flipped, pair->publicKey));
    EXPECT_FALSE(Ed25519::Verify("sign in!", signature, pair->publicKey));
    EXPECT_FALSE(Ed25519::Verify(message, signature, RFC_PUBLIC));
    EXPECT_FALSE(Ed25519::Verify(message, signature.substr(1), pair->publicKey));
    EXPECT_FALSE(Ed25519::Verify(message, signature, pair->publicKey.substr(1)));
    EXPECT_FALSE(Ed25519::FromSeed("short").has_value());
    EXPECT_FALSE(Ed25519::Sign(message, "short").has_value());
}

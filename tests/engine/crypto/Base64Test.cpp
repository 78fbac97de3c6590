#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/Base64.hpp"

using engine::Base64;

namespace {

TEST(Base64Test, EncodesAndDecodesTheRfc4648Vectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},           {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe\x80", 4), "AP/+gA=="},  // both non-letter symbols, high bytes
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Base64::Encode(bytes), text);
        const auto decoded = Base64::Decode(text);
        ASSERT_TRUE(decoded.has_value()) << text;
        EXPECT_EQ(*decoded, bytes);
    }
}

TEST(Base64Test, LongInputsHaveNoLineBreaks) {
    const std::string text = Base64::Encode(std::string(300, 'x'));
    EXPECT_EQ(text.size(), 400u);
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST(Base64Test, RefusesEverythingButTheCanonicalForm) {
    const char* cases[] = {
        "Zg",          // no padding
        "Zg=",         // short padding
        "Zm9",         // length not a multiple of 4
        "Zg==Zg==",    // padding in the middle
        "Z===",        // too much padding
        "====",        // padding only
        "Zm9v\n",      // line break
        "Zm 9v",       // space
        " Zm9v",       // leading space
        "Zm9v-_==",    // URL-safe alphabet
        "Zm9v!A==",    // foreign character
        "Zh==",        // stray bits after the last byte
        "Zm9=",        // stray bits with one "="
        "Zm=v",        // "=" before a letter
    };
    for (const char* text : cases) EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
    EXPECT_FALSE(Base64::Decode(std::string("Zm9v\0\0\0\0", 8)).has_value());
}

}  // namespace

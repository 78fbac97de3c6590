// The command-line wallet's keypair file: the one form accepted, and every other file
// refused with its reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/crypto/Hex.hpp"
#include "engine/wallet/KeypairFile.hpp"
#include "engine/wallet/TestKeypair.hpp"
#include "support/TempDir.hpp"

using engine::KeypairFile;
using namespace wallet_test;

namespace {

// The vector's 64 numbers with one changed, or some dropped or added.
std::string WithBytes(const std::vector<int>& bytes) {
    std::string s = "[";
    // The comma goes before each number but the first, so {1, 2} gives "[1,2]" and an empty vector
    // "[]".
    for (size_t i = 0; i < bytes.size(); ++i) s += (i ? "," : "") + std::to_string(bytes[i]);
    return s + "]";
}
// Reads the numbers back without the parser under test. Digits collect until another character
// ends the number; the closing bracket ends the last one, so nothing is left over after the loop.
std::vector<int> VectorBytes() {
    std::vector<int> bytes;
    std::string number;
    for (char c : KEYPAIR_JSON) {
        if (c >= '0' && c <= '9') {
            number += c;
        } else if (!number.empty()) {
            // The check for an empty number skips the opening bracket, where std::stoi would
            // throw.
            bytes.push_back(std::stoi(number));
            number.clear();
        }
    }
    return bytes;
}

TEST(KeypairFileTest, TheCommandLineWalletsFileGivesItsKeypair) {
    testing_support::TempDir dir;
    // Compact, as the wallet writes it, and spread over lines by hand.
    std::string spread = KEYPAIR_JSON;
    // The replacement is three characters long, so the search goes on at at + 3. From at itself it
    // would find the comma just written and never end.
    for (size_t at = spread.find(','); at != std::string::npos; at = spread.find(',', at + 3)) spread.replace(at, 1, ",\n ");
    // The second text also has white space before and after the array, including a carriage
    // return.
    for (const std::string& text : {KEYPAIR_JSON, "\n  " + spread + "\r\n"}) {
        dir.Write("id.json", text);
        std::string error;
        auto keypair = KeypairFile::Read(dir / "id.json", &error);
        ASSERT_TRUE(keypair) << error;
        EXPECT_EQ(engine::Hex::Encode(keypair->publicKey), PUBLIC_KEY_HEX);
        // The secret key holds the 32-byte seed followed by the 32-byte public key, which is the
        // layout of the file itself.
        ASSERT_EQ(keypair->secretKey.Size(), 64u);
        EXPECT_EQ(engine::Hex::Encode(keypair->secretKey.View()), SEED_HEX + PUBLIC_KEY_HEX);
    }
}

TEST(KeypairFileTest, EveryOtherFileIsRefusedWithItsReason) {
    testing_support::TempDir dir;
    const std::string notBytes = "the keypair file is not a JSON array of numbers 0-255";
    std::vector<int> bytes = VectorBytes();
    // Guards the index 63 below and shows that the helper read the whole vector.
    ASSERT_EQ(bytes.size(), 64u);
    std::vector<int> otherPublicHalf = bytes;
    // Flipping the lowest bit changes the value but keeps it within 0-255 (100 becomes 101), so
    // only the comparison of the two halves can refuse the file.
    otherPublicHalf[63] ^= 1;
    std::vector<int> otherSeed = bytes;
    otherSeed[0] ^= 1;
    std::vector<int> short63(bytes.begin(), bytes.end() - 1);
    std::vector<int> long65 = bytes;
    long65.push_back(7);
    // The array is valid and followed by white space alone, so the size is the one reason to
    // refuse it. The text exceeds the limit by the length of the array.
    std::string tooBig = KEYPAIR_JSON + std::string(KeypairFile::MAX_FILE_BYTES, ' ');

    // The error is a part of the expected message, since the one for a large file has more text
    // around it.
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // Most number cases cut "[1" off with substr(2) and put another first number in its place,
    // leaving the other 63 intact. 1.0 and 1e0 equal 1 and are still refused, so the written form
    // counts and not the value. The long number exceeds 64 bits and must not wrap into range. The
    // NUL case gives its length of 3, because a plain literal would end at the NUL.
    const std::vector<Case> cases = {
        {"empty", "", notBytes},
        {"only spaces", "   \n", notBytes},
        {"63 bytes", WithBytes(short63), "the keypair file holds 63 bytes, not 64"},
        {"65 bytes", WithBytes(long65), "the keypair file holds 65 bytes, not 64"},
        {"no bytes", "[ ]", "the keypair file holds 0 bytes, not 64"},
        {"32 bytes (a seed alone)", WithBytes(std::vector<int>(bytes.begin(), bytes.begin() + 32)),
         "the keypair file holds 32 bytes, not 64"},
        {"a number above 255", "[256" + KEYPAIR_JSON.substr(2), notBytes},
        {"a long number", "[1000000000000000000000" + KEYPAIR_JSON.substr(2), notBytes},
        {"a negative number", "[-1" + KEYPAIR_JSON.substr(2), notBytes},
        {"a fraction", "[1.0" + KEYPAIR_JSON.substr(2), notBytes},
        {"an exponent", "[1e0" + KEYPAIR_JSON.substr(2), notBytes},
        {"a leading zero", "[01" + KEYPAIR_JSON.substr(2), notBytes},
        {"a quoted number", "[\"1\"" + KEYPAIR_JSON.substr(2), notBytes},
        {"a trailing comma", KEYPAIR_JSON.substr(0, KEYPAIR_JSON.size() - 1) + ",]", notBytes},
        {"two commas", "[1,," + KEYPAIR_JSON.substr(3), notBytes},
        {"no closing bracket", KEYPAIR_JSON.substr(0, KEYPAIR_JSON.size() - 1), notBytes},
        {"a nested array", "[" + KEYPAIR_JSON + "]", notBytes},
        {"an object", "{\"secretKey\":" + KEYPAIR_JSON + "}", notBytes},
        {"text after the array", KEYPAIR_JSON + " x", notBytes},
        {"two arrays", KEYPAIR_JSON + KEYPAIR_JSON, notBytes},
        {"a byte order mark", "\xEF\xBB\xBF" + KEYPAIR_JSON, notBytes},
        {"a NUL inside", std::string("[1\0", 3) + KEYPAIR_JSON.substr(2), notBytes},
        {"too large", tooBig, "is too large for a keypair"},
        {"a public half the seed does not give", WithBytes(otherPublicHalf),
         "the keypair file's public key does not match its secret key"},
        {"a seed that does not give the public half", WithBytes(otherSeed),
         "the keypair file's public key does not match its secret key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites the previous case's file, so each case starts from its own text.
        dir.Write("id.json", c.text);
        std::string error;
        // A failed expectation does not end the loop, so the remaining cases still run.
        EXPECT_FALSE(KeypairFile::Read(dir / "id.json", &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(KeypairFileTest, APathWithoutAReadableFileIsRefused) {
    testing_support::TempDir dir;
    dir.Write("id.json", KEYPAIR_JSON);
    ASSERT_EQ(mkdir((dir / "folder").c_str(), 0700), 0);
    // Opening a pipe for reading normally blocks until someone opens it for writing, which nothing
    // here does. A reader that opened it that way would hang the test.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string error;
    };
    // In the second case a regular file stands where a folder should be. The system reports that
    // differently from a missing file, but the message is the same.
    const std::vector<Case> cases = {
        {dir / "missing.json", "no keypair file at " + dir / "missing.json"},
        {dir / "id.json/inside", "no keypair file at " + dir / "id.json/inside"},
        {dir / "folder", "the keypair file at " + dir / "folder" + " is not a regular file"},
        // A pipe is refused without waiting for a writer.
        {dir / "pipe", "the keypair file at " + dir / "pipe" + " is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(KeypairFile::Read(c.path, &error));
        // Here the whole message is compared, path included, unlike in the test above.
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace

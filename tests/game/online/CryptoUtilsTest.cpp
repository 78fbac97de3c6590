/*
 * Checks the encryption, decryption and checksum sealing of CryptoUtils against fixed ciphers and
 * against damaged input. A refused text comes back as "", which is also what an empty plain text
 * decrypts to, so the tests read the captured log to tell the two apart. The fixture's helper asks
 * for exactly one log line, which is why loops over bad input clear the log before each case. Good
 * input must leave the log empty.
 */
#include <string>

#include "game/online/CryptoUtils.hpp"
#include "game/online/TestSecrets.hpp"
#include "support/EngineTest.hpp"

using Nocthar::CryptoUtils;
using namespace online_test;

namespace {

class CryptoUtilsTest : public testing_support::EngineTest {
protected:
    // The one line logged, at level, starting with prefix.
    ::testing::AssertionResult LoggedOnce(engine::LogLevel level, const std::string& prefix) {
        // The count is tested first, so the index below is in range and a failure that logs two
        // lines is refused as well.
        if (log.Entries().size() != 1)
            return ::testing::AssertionFailure() << log.Entries().size() << " lines logged";
        const auto& e = log.Entries()[0];
        // rfind with position 0 can match at the start alone, so this is a starts-with test and
        // the rest of the line is free.
        if (e.level != level || e.text.rfind(prefix, 0) != 0)
            return ::testing::AssertionFailure() << "logged: " << e.text;
        return ::testing::AssertionSuccess();
    }
};

TEST_F(CryptoUtilsTest, EncryptsToTheBackendsCipherFormat) {
    const std::pair<std::string, std::string> cases[] = {
        {"hello", HELLO_CIPHER},
        {"", EMPTY_CIPHER},
        {PAYLOAD_JSON, PAYLOAD_CIPHER},
    };
    for (const auto& [plain, cipher] : cases) {
        // Comparing with a fixed cipher requires that the same text and key give the same result
        // on every call.
        EXPECT_EQ(CryptoUtils::EncryptToBase64(plain, PAYLOAD_KEY), cipher);
        EXPECT_EQ(CryptoUtils::DecryptFromBase64(cipher, PAYLOAD_KEY), plain);
    }
    // 24 Base64 characters carry at least 16 bytes, so an empty text still has a cipher and is not
    // confused with the "" of a failure.
    EXPECT_EQ(EMPTY_CIPHER.size(), 24u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(CryptoUtilsTest, QuotesAroundTheCipherAreStripped) {
    // The quotes need not balance: one pair, two pairs, one in front, and three at the end are all
    // taken off.
    for (const std::string& text : {"\"" + HELLO_CIPHER + "\"", "\"\"" + HELLO_CIPHER + "\"\"", "\"" + HELLO_CIPHER,
                                    HELLO_CIPHER + "\"\"\""}) {
        EXPECT_EQ(CryptoUtils::DecryptFromBase64(text, PAYLOAD_KEY), "hello") << text;
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(CryptoUtilsTest, BadCipherTextsGiveNothingWithAnError) {
    // A quote after the tenth character: stripping works on the ends, so this one stays and spoils
    // the Base64.
    const std::string inner = HELLO_CIPHER.substr(0, 10) + "\"" + HELLO_CIPHER.substr(10);
    const std::pair<const char*, std::string> cases[] = {
        {"not Base64", "not base64!"},
        {"a space inside", "JZ78D+54 h3eqZEDlpQlmfQ=="},
        {"a line break", "JZ78D+54h3eqZEDl\npQlmfQ=="},
        {"a quote inside", inner},
        {"only quotes", "\"\""},
        {"empty", ""},
        {"not whole blocks", "aGVsbG8="},
        {"another key's cipher", CryptoUtils::EncryptToBase64("hello", STORAGE_KEY)},
        {"plain text not UTF-8", NOT_UTF8_CIPHER},
    };
    // "aGVsbG8=" is valid Base64 for five bytes, so that case gets past the decoding and fails on
    // the block size instead.
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        log.Clear();
        EXPECT_EQ(CryptoUtils::DecryptFromBase64(text, PAYLOAD_KEY), "");
        EXPECT_TRUE(LoggedOnce(engine::LogLevel::Error, "Error in DecryptFromBase64: "));
    }
}

TEST_F(CryptoUtilsTest, TextThatIsNotUtf8DoesNotEncrypt) {
    // 0xff occurs nowhere in UTF-8, c0 af is an overlong form of "/", and ed a0 80 encodes a
    // surrogate; a check of lead bytes alone would let the last one through.
    for (const std::string& text : {std::string("\xff\xfe"), std::string("ok\xc0\xaf"), std::string("\xed\xa0\x80")}) {
        log.Clear();
        EXPECT_EQ(CryptoUtils::EncryptToBase64(text, PAYLOAD_KEY), "");
        EXPECT_TRUE(LoggedOnce(engine::LogLevel::Error, "Error in EncryptToBase64: "));
    }
}

TEST_F(CryptoUtilsTest, ChecksumIsTheBase64OfTheSaltedDigest) {
    EXPECT_EQ(CryptoUtils::CreateChecksum("abc", SALT), ABC_CHECKSUM);
    // 44 Base64 characters are a 32-byte digest: eleven groups of four, the last one padded. Empty
    // text and empty salt still give one.
    EXPECT_EQ(CryptoUtils::CreateChecksum("", "").size(), 44u);
    EXPECT_EQ(CryptoUtils::EncryptWithChecksum("hello", PAYLOAD_KEY, SALT), HELLO_SEALED);
    EXPECT_EQ(CryptoUtils::DecryptWithChecksum(HELLO_SEALED, PAYLOAD_KEY, SALT), "hello");
    EXPECT_TRUE(log.Entries().empty());
}

// The level shows which stage refused the text: a warning for the format or the checksum, an error
// for the decryption.
struct SealedCase {
    const char* name;
    std::string text;
    engine::LogLevel level;
    const char* logged;  // the first line logged (a prefix)
};

TEST_F(CryptoUtilsTest, SealedTextsThatAreNotIntactGiveNothing) {
    // Base64 has no "|", so the first one found is the separator between cipher and checksum.
    const std::string cipher = HELLO_SEALED.substr(0, HELLO_SEALED.find('|'));
    const std::string sum = HELLO_SEALED.substr(HELLO_SEALED.find('|') + 1);
    std::string oneCharChanged = HELLO_SEALED;
    // Picks "B" if the character is already "A", so the text really changes. The fifth from the
    // end lies before the padded last group, where all its bits count.
    oneCharChanged[oneCharChanged.size() - 5] = oneCharChanged[oneCharChanged.size() - 5] == 'A' ? 'B' : 'A';
    std::string caseChanged = HELLO_SEALED;
    caseChanged[cipher.size() + 1] = 'i';  // "I" of the checksum, lower-cased
    // Sealed below with a correct checksum, so it passes the integrity check and fails in the
    // decryption.
    const std::string undecryptable = "aGVsbG8=";
    const SealedCase cases[] = {
        {"no separator", cipher + sum, engine::LogLevel::Warning, "Invalid encrypted data format"},
        {"a second | in front", "|" + HELLO_SEALED, engine::LogLevel::Warning, "Invalid encrypted data format"},
        {"a second | in the middle", cipher + "||" + sum, engine::LogLevel::Warning, "Invalid encrypted data format"},
        {"a second | at the end", HELLO_SEALED + "|", engine::LogLevel::Warning, "Invalid encrypted data format"},
        {"empty", "", engine::LogLevel::Warning, "Invalid encrypted data format"},
        {"a checksum character changed", oneCharChanged, engine::LogLevel::Warning,
         "Data integrity check failed - data may have been tampered with"},
        {"the checksum's case changed", caseChanged, engine::LogLevel::Warning,
         "Data integrity check failed - data may have been tampered with"},
        {"a cipher character changed", "K" + HELLO_SEALED.substr(1), engine::LogLevel::Warning,
         "Data integrity check failed - data may have been tampered with"},
        {"no checksum", cipher + "|", engine::LogLevel::Warning,
         "Data integrity check failed - data may have been tampered with"},
        {"intact but not a cipher", undecryptable + "|" + CryptoUtils::CreateChecksum(undecryptable, SALT),
         engine::LogLevel::Error, "Error in DecryptFromBase64: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        EXPECT_EQ(CryptoUtils::DecryptWithChecksum(c.text, PAYLOAD_KEY, SALT), "");
        EXPECT_TRUE(LoggedOnce(c.level, c.logged));
        // Warnings have a fixed text and must match whole; the decryption error carries a detail
        // after its prefix. The size is tested again because a failed EXPECT does not stop the
        // loop.
        if (log.Entries().size() == 1 && c.level == engine::LogLevel::Warning) {
            EXPECT_EQ(log.Entries()[0].text, c.logged);
        }
    }
    // Under another salt the intact text fails its checksum.
    log.Clear();
    EXPECT_EQ(CryptoUtils::DecryptWithChecksum(HELLO_SEALED, PAYLOAD_KEY, SALT + "x"), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Data integrity check failed - data may have been tampered with"));
}

TEST_F(CryptoUtilsTest, AFailedEncryptionSealsNothing) {
    // Sealing "|" + checksum would pass for a record: the failure gives "".
    EXPECT_EQ(CryptoUtils::EncryptWithChecksum("\xff", PAYLOAD_KEY, SALT), "");
    // One line in all: the sealing step adds no message of its own after the encryption's error.
    EXPECT_TRUE(LoggedOnce(engine::LogLevel::Error, "Error in EncryptToBase64: "));
}

}  // namespace

/*
 * Loads an Ed25519 keypair from a JSON array and accepts it only if its two halves belong
 * together. Read fills a SecretBytes buffer from the file and hands it to Parse, which decodes the
 * numbers into a second one and derives the public key again from the seed. Failures set their
 * reason through Fail and come back as nullopt; the reasons give the path or the count of numbers,
 * not the file's contents.
 */
#include "engine/wallet/KeypairFile.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {
namespace {

// Returns false so that a bool function can give its reason and fail in one statement; error may
// be null.
bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// JSON's four whitespace characters only; isspace would also accept form feed and vertical tab.
bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Reads the whole file into secret memory; false with the reason otherwise.
bool ReadWhole(const std::string& path, SecretBytes& buffer, size_t& size, std::string* error) {
    // Without blocking: a path naming a pipe must not hang the game.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Fail(error, "no keypair file at " + path);
        return Fail(error, "the keypair file at " + path + " cannot be read");
    }
    // Closes the descriptor on each return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Checked on the open descriptor, so the file examined is the one read, even if the path is
    // replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return Fail(error, "the keypair file at " + path + " is not a regular file");
    size = 0;
    for (;;) {
        // One byte beyond the limit tells an oversized file from one that fits.
        const ssize_t n = ::read(fd, buffer.Data() + size, buffer.Size() - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(error, "the keypair file at " + path + " cannot be read");
        }
        if (n == 0) break;
        size += static_cast<size_t>(n);
        // The buffer has 4097 bytes: a file of 4096 passes, while a longer one fills it and is
        // refused. Stopping here also avoids a read of zero bytes, whose result of 0 would look
        // like the end of the file.
        if (size == buffer.Size()) return Fail(error, "the keypair file at " + path + " is too large for a keypair");
    }
    return true;
}

}  // namespace

std::optional<KeypairFile::Keypair> KeypairFile::Read(const std::string& path, std::string* error) {
    SecretBytes buffer(MAX_FILE_BYTES + 1);
    if (!buffer.Valid()) {
        Fail(error, "no secure memory for the keypair");
        return std::nullopt;
    }
    size_t size = 0;
    if (!ReadWhole(path, buffer, size, error)) return std::nullopt;
    return Parse(buffer.Data(), size, error);
}

std::optional<KeypairFile::Keypair> KeypairFile::Parse(const unsigned char* text, size_t size, std::string* error) {
    const char* const NOT_AN_ARRAY = "the keypair file is not a JSON array of numbers 0-255";
    SecretBytes secret(KEYPAIR_SIZE);
    if (!secret.Valid()) {
        Fail(error, "no secure memory for the keypair");
        return std::nullopt;
    }
    // The text has no terminator, so each look at text[pos] is guarded by size.
    size_t pos = 0;
    const auto skipSpace = [&] {
        while (pos < size && IsSpace(text[pos])) ++pos;
    };
    skipSpace();
    if (pos == size || text[pos] != '[') {
        Fail(error, NOT_AN_ARRAY);
        return std::nullopt;
    }
    ++pos;
    size_t count = 0;
    skipSpace();
    // An empty array passes as syntax and is refused below by its count of 0.
    if (pos < size && text[pos] == ']') {
        ++pos;
    } else {
        for (;;) {
            skipSpace();
            // A byte: 0, or 1-255 without leading zeros (no sign, fraction or exponent).
            if (pos == size || !IsDigit(text[pos])) {
                Fail(error, NOT_AN_ARRAY);
                return std::nullopt;
            }
            unsigned value = 0;
            const size_t start = pos;
            while (pos < size && IsDigit(text[pos]) && value <= 255) value = value * 10 + (text[pos++] - '0');
            // The digit loop stops once value passes 255, so 99999 ends at 999 and cannot
            // overflow. A lone 0 is accepted, but 07 is refused for its leading zero.
            if (value > 255 || (text[start] == '0' && pos - start > 1) || (pos < size && IsDigit(text[pos]))) {
                Fail(error, NOT_AN_ARRAY);
                return std::nullopt;
            }
            // Numbers past the 64th are counted but not stored: the write stays inside secret, and
            // the reason below can give the full count.
            if (count < KEYPAIR_SIZE) secret.Data()[count] = static_cast<unsigned char>(value);
            ++count;
            value = 0;
            skipSpace();
            if (pos < size && text[pos] == ',') {
                // The next round demands a digit, so a trailing comma as in [1,] is refused.
                ++pos;
                continue;
            }
            if (pos < size && text[pos] == ']') {
                ++pos;
                break;
            }
            Fail(error, NOT_AN_ARRAY);
            return std::nullopt;
        }
    }
    skipSpace();
    if (pos != size) {
        Fail(error, NOT_AN_ARRAY);
        return std::nullopt;
    }
    if (count != KEYPAIR_SIZE) {
        Fail(error, "the keypair file holds " + std::to_string(count) + " bytes, not 64");
        return std::nullopt;
    }

    // The public half must be the one the seed gives.
    SecretBytes derived(crypto_sign_SECRETKEYBYTES);
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    // Reads the first 32 bytes of secret as the seed; derived only receives the secret key that
    // the call also writes.
    if (!derived.Valid() || crypto_sign_seed_keypair(publicKey, derived.Data(), secret.Data()) != 0) {
        Fail(error, "the keypair could not be checked");
        return std::nullopt;
    }
    // The file's public half starts at byte 32, right after the seed.
    if (sodium_memcmp(publicKey, secret.Data() + crypto_sign_SEEDBYTES, PUBLIC_KEY_SIZE) != 0) {
        Fail(error, "the keypair file's public key does not match its secret key");
        return std::nullopt;
    }
    // The public key is raw bytes that may include zeros, so its length is passed explicitly.
    return Keypair{std::move(secret), std::string(reinterpret_cast<const char*>(publicKey), PUBLIC_KEY_SIZE)};
}

}  // namespace engine

#pragma once
// The keypair file of the common command-line wallet: a JSON array of the 64 bytes of
// an Ed25519 secret key, the 32-byte seed followed by the 32-byte public key, each a
// decimal number 0-255. Reading is strict: anything else in the file is refused, and a
// public half that the seed does not give is refused too (a damaged or hand-edited
// file would otherwise sign as a wallet other than the one it names).
//
// The bytes are read into wiped memory and never copied into the heap; a refusal says
// why without quoting the file.
#include <optional>
#include <string>

#include "engine/wallet/SecretBytes.hpp"

namespace engine {

class KeypairFile {
public:
    static constexpr size_t KEYPAIR_SIZE = 64;
    static constexpr size_t PUBLIC_KEY_SIZE = 32;
    // Far more than 64 numbers with generous spacing need.
    static constexpr size_t MAX_FILE_BYTES = 4096;

    struct Keypair {
        SecretBytes secretKey;  // the 64 bytes of the file
        std::string publicKey;  // its 32-byte public half
    };

    // The keypair in the file at path, or nothing with the reason in *error.
    static std::optional<Keypair> Read(const std::string& path, std::string* error);

    // The same check of a file's text (the parser alone).
    static std::optional<Keypair> Parse(const unsigned char* text, size_t size, std::string* error);
};

}  // namespace engine

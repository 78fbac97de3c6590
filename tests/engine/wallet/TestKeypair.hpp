#pragma once
// A fixed wallet and what it signs, made with Python's "cryptography" package (never
// with the code under test):
//   from cryptography.hazmat.primitives.asymmetric.ed25519 import Ed25519PrivateKey
//   from cryptography.hazmat.primitives import serialization
//   key = Ed25519PrivateKey.from_private_bytes(bytes(range(1, 33)))
//   pub = key.public_key().public_bytes(serialization.Encoding.Raw, serialization.PublicFormat.Raw)
//   keypair = list(bytes(range(1, 33)) + pub)          # the command-line wallet's file
//   address = b58(pub)                                 # a plain big-integer Base58
//   message = (DOMAIN + " wants you to sign in with your Solana account: " + address
//              + "\n\nYou are proving you own " + address).encode()
//   signature = key.sign(message)                      # hex and b58 below
// and checked with `openssl pkeyutl -sign -rawin` on a PKCS#8 key of the same seed.
// The log secrecy test looks for the secret in every form below in the whole log.
#include <string>

namespace wallet_test {

inline const std::string KEYPAIR_JSON =
    "[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,121,181,"
    "86,46,143,230,84,249,64,120,177,18,232,169,139,167,144,31,133,58,230,149,190,215,224,227,145,11,"
    "173,4,150,100]";
// The seed, the file's first 32 bytes (the secret), in hex.
inline const std::string SEED_HEX = "0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20";
inline const std::string PUBLIC_KEY_HEX = "79b5562e8fe654f94078b112e8a98ba7901f853ae695bed7e0e3910bad049664";
inline const std::string ADDRESS = "9C6hybhQ6Aycep9jaUnP6uL9ZYvDjUp1aSkFWPUFJtpj";

inline const std::string DOMAIN = "play.nocthar.test";
inline const std::string SIGN_IN_MESSAGE =
    "play.nocthar.test wants you to sign in with your Solana account: 9C6hybhQ6Aycep9jaUnP6uL9ZYvDjUp1aSkFWPUFJtpj\n"
    "\nYou are proving you own 9C6hybhQ6Aycep9jaUnP6uL9ZYvDjUp1aSkFWPUFJtpj";
inline const std::string SIGNATURE_HEX =
    "bfec71011e59ff2f62e4a0a96d48a923add506f211e50c93c748918a447011d4"
    "10a71abfd43baef3c855973e70d6e8fae485c3bafeff2bc1b387f27a897fe20a";
inline const std::string SIGNATURE_BASE58 =
    "4qZERN3mnU6Nf16GsnXq3CgFE1Xse1yMmCPpFiZ3UTFtx1BFPLxuuRSiggVtK7Kts7B9684HTxVRmvqaFrfVyp9X";

}  // namespace wallet_test

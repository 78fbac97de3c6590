/*
 * Encodes the raw public key in Base58 afresh on each call.
 */
#include "engine/wallet/WalletAccount.hpp"

#include "engine/crypto/Base58.hpp"

namespace engine {

std::string WalletAccount::PublicKeyBase58() const { return Base58::Encode(publicKey_); }

}  // namespace engine

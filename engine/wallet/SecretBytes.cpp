/*
 * Holds a secret in one sodium_malloc block with a single owner. A live block always goes through
 * Release, which zeroes it before freeing, whether at destruction or when a move assignment
 * replaces it.
 */
#include "engine/wallet/SecretBytes.hpp"

#include <sodium.h>

#include <utility>

namespace engine {

SecretBytes::SecretBytes(size_t size) {
    if (sodium_init() < 0 || size == 0) return;
    data_ = static_cast<unsigned char*>(sodium_malloc(size));
    // Memory from sodium_malloc does not come zeroed, so Wipe gives a new buffer defined contents.
    if (data_) {
        size_ = size;
        Wipe();
    }
}

SecretBytes::~SecretBytes() { Release(); }

SecretBytes::SecretBytes(SecretBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void SecretBytes::Wipe() {
    if (data_) sodium_memzero(data_, size_);
}

void SecretBytes::Release() {
    if (!data_) return;
    // sodium_free wipes too; the explicit wipe keeps that visible here.
    Wipe();
    sodium_free(data_);
    data_ = nullptr;
    size_ = 0;
}

}  // namespace engine

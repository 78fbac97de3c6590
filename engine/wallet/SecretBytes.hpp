#pragma once
// Memory for a secret: taken apart from the heap (libsodium's guarded pages, kept out
// of swap where the system allows it) and wiped when it goes. It cannot be copied, so
// no stray copy of the secret is left behind in freed memory.
#include <cstddef>
#include <string_view>

namespace engine {

class SecretBytes {
public:
    explicit SecretBytes(size_t size);
    ~SecretBytes();
    SecretBytes(SecretBytes&& other) noexcept;
    SecretBytes& operator=(SecretBytes&& other) noexcept;
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    // False when the memory could not be had (then Size is 0).
    bool Valid() const { return data_ != nullptr; }
    unsigned char* Data() { return data_; }
    const unsigned char* Data() const { return data_; }
    size_t Size() const { return size_; }
    std::string_view View() const { return {reinterpret_cast<const char*>(data_), size_}; }

    // Zeroes every byte; the memory stays usable.
    void Wipe();

private:
    void Release();
    unsigned char* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace engine

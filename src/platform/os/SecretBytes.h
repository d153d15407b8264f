#pragma once
// Bytes of a secret (a key, a decrypted vault, a password blob), overwritten with zeros when they go.

#include <cstdint>
#include <openssl/crypto.h>
#include <vector>

namespace os {

class SecretBytes {
public:
    SecretBytes() = default;
    explicit SecretBytes(std::size_t size) : m_bytes(size) {}
    SecretBytes(const SecretBytes& other) = default;
    SecretBytes& operator=(const SecretBytes& other) {
        if (this != &other) {
            Wipe();
            m_bytes = other.m_bytes;
        }
        return *this;
    }
    SecretBytes(SecretBytes&& other) noexcept : m_bytes(std::move(other.m_bytes)) { other.m_bytes.clear(); }
    SecretBytes& operator=(SecretBytes&& other) noexcept {
        if (this != &other) {
            Wipe();
            m_bytes = std::move(other.m_bytes);
            other.m_bytes.clear();
        }
        return *this;
    }
    ~SecretBytes() { Wipe(); }

    std::vector<std::uint8_t>& Bytes() { return m_bytes; }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    std::uint8_t* data() { return m_bytes.data(); }
    const std::uint8_t* data() const { return m_bytes.data(); }
    std::size_t size() const { return m_bytes.size(); }

    // Zeroes the bytes and empties the holder. Growing a vector may leave an unwiped old buffer, so
    // callers reserve the final size first.
    void Wipe() {
        OPENSSL_cleanse(m_bytes.data(), m_bytes.size());
        m_bytes.clear();
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace os

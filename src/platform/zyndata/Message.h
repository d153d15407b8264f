#pragma once
// A growable byte buffer: the body of a request or reply, such as a batch of binary tuples.

#include <cstddef>
#include <cstdint>
#include <vector>

class Message {
public:
    Message() = default;
    explicit Message(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    const std::uint8_t* data() const noexcept { return m_bytes.data(); }
    std::uint8_t* data() noexcept { return m_bytes.data(); }
    std::size_t size() const noexcept { return m_bytes.size(); }
    bool empty() const noexcept { return m_bytes.empty(); }
    void clear() noexcept { m_bytes.clear(); }
    void reserve(std::size_t n) { m_bytes.reserve(n); }
    const std::vector<std::uint8_t>& bytes() const noexcept { return m_bytes; }

    void append(const void* bytes, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(bytes);
        m_bytes.insert(m_bytes.end(), p, p + n);
    }
    void append(std::uint8_t byte) { m_bytes.push_back(byte); }

    // Exchanges the bytes with the vector: moves the message's bytes out without copying.
    void swap_data(std::vector<std::uint8_t>& other) noexcept { m_bytes.swap(other); }

private:
    std::vector<std::uint8_t> m_bytes;
};

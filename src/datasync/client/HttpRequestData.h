#pragma once
// The body of one request: bytes handed to libcurl whole (POST) or read out piece by piece (PUT).

#include "platform/zyncore/TString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace DataSync {

class HttpRequestData {
public:
    // A null pointer or a zero length changes nothing and gives 0; otherwise replaces the bytes, rewinds,
    // and gives the length.
    std::size_t Fill(const void* bytes, std::size_t length);
    // The text's UTF-8 bytes; an empty text changes nothing.
    std::size_t FillText(const TString& text);
    // Copies what is left after the read position, at most capacity bytes; 0 once all has been read.
    std::size_t Read(void* destination, std::size_t capacity);

    std::size_t Size() const { return m_bytes.size(); }
    const std::uint8_t* Data() const { return m_bytes.data(); }

private:
    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_readPosition = 0;
};

} // namespace DataSync

/*
 * Holds a request body and serves it in pieces, with successive Read calls moving one position
 * forward until Fill replaces the bytes and rewinds it.
 */
#include "datasync/client/HttpRequestData.h"

#include <algorithm>
#include <cstring>

namespace DataSync {

std::size_t HttpRequestData::Fill(const void* bytes, std::size_t length) {
    if (!bytes || length == 0)
        return 0;
    m_bytes.resize(length);
    std::memcpy(m_bytes.data(), bytes, length);
    m_readPosition = 0;
    return length;
}

std::size_t HttpRequestData::FillText(const TString& text) {
    // Earlier bytes and the read position stay, so an empty text does not clear a body.
    if (text.isEmpty())
        return 0;
    const std::string utf8 = text.toStdString();
    return Fill(utf8.data(), utf8.size());
}

std::size_t HttpRequestData::Read(void* destination, std::size_t capacity) {
    if (m_bytes.empty() || m_readPosition >= m_bytes.size())
        return 0;
    // With 10 bytes held and a capacity of 4, successive calls copy 4, 4 and 2, then give 0.
    const std::size_t count = std::min<std::size_t>(m_bytes.size() - m_readPosition, capacity);
    std::memcpy(destination, m_bytes.data() + m_readPosition, count);
    m_readPosition += count;
    return count;
}

} // namespace DataSync

/*
 * Converts between bytes and padded Base64 text with OpenSSL's block functions. The text overload
 * of the encoder only reinterprets its characters as bytes. The decoder checks length, padding and
 * alphabet before OpenSSL sees the text, then trims the result to its real size.
 */
#include "platform/os/Base64.h"

#include <openssl/evp.h>

namespace os {

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    // Four characters for every started group of three bytes: 4 bytes give 4 * ((4 + 2) / 3) = 8.
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty())
        return out;
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    return Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    // EVP_DecodeBlock skips blanks and accepts "=" inside; refuse both so only one text decodes to a value.
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        const char c = text[i];
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '+' || c == '/';
        if (!ok)
            return std::nullopt;
    }
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    if (text.empty())
        return out;
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0)
        return std::nullopt;
    // OpenSSL counts padding as decoded zero bytes: "TQ==" reports 3, and taking off the padding
    // of 2 leaves the one real byte.
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

} // namespace os

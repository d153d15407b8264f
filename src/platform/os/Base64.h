#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) over OpenSSL.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace os {

std::string Base64Encode(std::span<const std::uint8_t> bytes);
std::string Base64Encode(std::string_view bytes);

// nullopt for anything that is not padded Base64 of the standard alphabet.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

} // namespace os

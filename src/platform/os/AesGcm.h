#pragma once
// AES-256-GCM under the user's vault key, in the one sealed form every protected value and the vault
// file use: nonce (12 fresh random bytes) || ciphertext || tag (16 bytes).

#include "platform/os/SecretBytes.h"
#include "platform/os/VaultKey.h"

#include <cstdint>
#include <span>
#include <vector>

namespace os {

constexpr std::size_t kSealNonceSize = 12;
constexpr std::size_t kSealTagSize = 16;

// The associated data binds the sealed bytes to their format. Raises ProtectionError when the cipher
// cannot be set up or the system gives no random bytes.
std::vector<std::uint8_t> SealWithVaultKey(const VaultKey& key, std::span<const std::uint8_t> plain,
                                           std::span<const std::uint8_t> associatedData);

// False when the sealed bytes are damaged, too short, or were sealed under another key or other
// associated data; plain is then empty.
bool OpenWithVaultKey(const VaultKey& key, std::span<const std::uint8_t> sealed,
                      std::span<const std::uint8_t> associatedData, SecretBytes& plain);

} // namespace os

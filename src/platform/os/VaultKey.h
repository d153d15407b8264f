#pragma once
// The per-user secret key of the vault: 32 random bytes in vault.key (0600) inside
// $XDG_DATA_HOME/ZynOnlineSyncClient/vault (0700), made once and shared by every process of the user.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace os {

// A protected value or the key file is damaged, missing or belongs to another key.
class ProtectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class VaultKey {
public:
    static constexpr std::size_t kSize = 32;

    VaultKey(const VaultKey& other) = default;
    VaultKey& operator=(const VaultKey& other) = default;
    ~VaultKey();

    // $XDG_DATA_HOME (else $HOME/.local/share) followed by ZynOnlineSyncClient/vault.
    static std::filesystem::path GetVaultDirectory();
    static std::filesystem::path GetKeyFilePath();

    // The existing key; nullopt when there is none yet. A key file of the wrong size raises
    // ProtectionError and is left as it is.
    static std::optional<VaultKey> Load();
    // The existing key, or a new one written atomically under an exclusive lock on the vault folder, so
    // two processes never make two keys. File-system failures raise std::filesystem::filesystem_error.
    static VaultKey LoadOrCreate();

    const std::array<std::uint8_t, kSize>& Bytes() const { return m_bytes; }

private:
    VaultKey() = default;
    std::array<std::uint8_t, kSize> m_bytes{};
};

} // namespace os

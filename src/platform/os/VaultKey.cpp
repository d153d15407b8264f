/*
 * Finds, reads and on first use creates the 32-byte key that seals the user's secrets. Load takes
 * no lock and relies on the key being written atomically, so that a reader meets a complete file
 * or none. LoadOrCreate tries that cheap path first and locks the folder only when no key exists.
 * Each VaultKey zeroes its own bytes when destroyed, copies included.
 */
#include "platform/os/VaultKey.h"

#include "platform/os/AtomicFile.h"
#include "platform/os/FileDescriptor.h"
#include "platform/os/FileError.h"
#include "platform/os/VaultLock.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace os {
namespace {

fs::path HomeDirectory() {
    // An unset or empty HOME falls through to the password database entry of the real user id.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return pw->pw_dir;
    throw ProtectionError("the user's home folder is unknown, so the vault key has no place");
}

} // namespace

VaultKey::~VaultKey() {
    OPENSSL_cleanse(m_bytes.data(), m_bytes.size());
}

fs::path VaultKey::GetVaultDirectory() {
    fs::path dataHome;
    // The XDG rules: a relative value is invalid and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        dataHome = xdg;
    else
        dataHome = HomeDirectory() / ".local" / "share";
    return dataHome / "ZynOnlineSyncClient" / "vault";
}

fs::path VaultKey::GetKeyFilePath() {
    return GetVaultDirectory() / "vault.key";
}

std::optional<VaultKey> VaultKey::Load() {
    const fs::path path = GetKeyFilePath();
    // O_NOFOLLOW makes a symbolic link at the key's path fail to open, which raises an error
    // instead of counting as a missing key.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.Get() < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        ThrowFileError("cannot open the vault key", path, errno);
    }
    VaultKey key;
    std::size_t got = 0;
    // One byte more than the key, to notice a longer file.
    std::array<std::uint8_t, kSize + 1> buffer{};
    // A read may return fewer bytes than asked, so it repeats until end of file or a full buffer.
    // A 40-byte file stops at 33 and a 20-byte one at 20; both differ from 32 and are refused.
    while (got < buffer.size()) {
        const ssize_t n = ::read(fd.Get(), buffer.data() + got, buffer.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            OPENSSL_cleanse(buffer.data(), buffer.size());
            ThrowFileError("cannot read the vault key", path, errno);
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got != kSize) {
        OPENSSL_cleanse(buffer.data(), buffer.size());
        throw ProtectionError("the vault key file " + path.string() + " is damaged");
    }
    std::copy_n(buffer.begin(), kSize, key.m_bytes.begin());
    OPENSSL_cleanse(buffer.data(), buffer.size());
    return key;
}

VaultKey VaultKey::LoadOrCreate() {
    if (std::optional<VaultKey> existing = Load())
        return *existing;

    const fs::path path = GetKeyFilePath();
    // Taking the lock also creates the folder, so the write below has a place to go; it is held
    // until after that write.
    const VaultLock lock(GetVaultDirectory());
    // Another process may have made the key while this one waited for the lock.
    if (std::optional<VaultKey> existing = Load())
        return *existing;

    VaultKey key;
    if (RAND_bytes(key.m_bytes.data(), static_cast<int>(key.m_bytes.size())) != 1)
        throw ProtectionError("the system gave no random bytes for the vault key");

    WriteFileAtomically(path, std::span<const std::uint8_t>(key.m_bytes));
    return key;
}

} // namespace os

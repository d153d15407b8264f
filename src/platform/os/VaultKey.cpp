#include "platform/os/VaultKey.h"

#include "platform/os/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace os {
namespace {

[[noreturn]] void ThrowFileError(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

fs::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return pw->pw_dir;
    throw ProtectionError("the user's home folder is unknown, so the vault key has no place");
}

// Creates every missing folder of the path with mode 0700 (umask notwithstanding).
void CreatePrivateDirectories(const fs::path& dir) {
    fs::path current;
    for (const fs::path& part : dir) {
        current /= part;
        struct stat st {};
        if (::stat(current.c_str(), &st) == 0)
            continue;
        if (::mkdir(current.c_str(), 0700) == 0) {
            // A restrictive umask must not take the owner's own rights away.
            ::chmod(current.c_str(), 0700);
            continue;
        }
        if (errno != EEXIST)
            ThrowFileError("cannot create the vault folder", current, errno);
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0)
        ThrowFileError("cannot open the vault folder", dir, errno);
    if (!S_ISDIR(st.st_mode))
        ThrowFileError("the vault folder is not a folder", dir, ENOTDIR);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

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

    const fs::path dir = GetVaultDirectory();
    const fs::path path = GetKeyFilePath();
    CreatePrivateDirectories(dir);

    FileDescriptor dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.Get() < 0)
        ThrowFileError("cannot open the vault folder", dir, errno);
    while (::flock(dirFd.Get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            ThrowFileError("cannot lock the vault folder", dir, errno);
    }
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

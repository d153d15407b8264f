#pragma once
// An exclusive lock on the vault folder (flock), held by every process of the user while it makes the
// key or rewrites the credentials, so no change of another process is lost.

#include <filesystem>

namespace os {

class VaultLock {
public:
    // Creates the folder (0700) when missing and waits for the lock. File-system failures raise
    // std::filesystem::filesystem_error naming the folder.
    explicit VaultLock(const std::filesystem::path& folder);
    VaultLock(const VaultLock&) = delete;
    VaultLock& operator=(const VaultLock&) = delete;
    ~VaultLock();

    // Creates every missing folder of the path with mode 0700, whatever the umask.
    static void CreatePrivateDirectories(const std::filesystem::path& dir);

private:
    int m_fd = -1;
};

} // namespace os

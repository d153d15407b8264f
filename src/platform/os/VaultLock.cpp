/*
 * Serialises work on the vault folder between processes with an exclusive flock on the folder
 * itself, so no separate lock file is needed. The constructor first makes the path exist, then
 * opens and locks it; the destructor lets go.
 */
#include "platform/os/VaultLock.h"

#include "platform/os/FileError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace os {

void VaultLock::CreatePrivateDirectories(const fs::path& dir) {
    fs::path current;
    for (const fs::path& part : dir) {
        current /= part;
        struct stat st {};
        // Entries that already exist keep their mode; only folders made here get 0700.
        if (::stat(current.c_str(), &st) == 0)
            continue;
        if (::mkdir(current.c_str(), 0700) == 0) {
            // The umask may only have narrowed 0700; make it exact.
            ::chmod(current.c_str(), 0700);
            continue;
        }
        // Another process may create the folder between stat and mkdir, so EEXIST is no error; the
        // check after the loop confirms the final path is a folder.
        if (errno != EEXIST)
            ThrowFileError("cannot create the vault folder", current, errno);
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0)
        ThrowFileError("cannot open the vault folder", dir, errno);
    if (!S_ISDIR(st.st_mode))
        ThrowFileError("the vault folder is not a folder", dir, ENOTDIR);
}

VaultLock::VaultLock(const fs::path& folder) {
    CreatePrivateDirectories(folder);
    m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        ThrowFileError("cannot open the vault folder", folder, errno);
    while (::flock(m_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            // A throwing constructor runs no destructor, so the descriptor is closed here, with
            // errno saved first because close may change it.
            const int error = errno;
            ::close(m_fd);
            ThrowFileError("cannot lock the vault folder", folder, error);
        }
    }
}

VaultLock::~VaultLock() {
    // Closing the descriptor releases the lock.
    ::close(m_fd);
}

} // namespace os

/*
 * Writes the content to a uniquely named hidden file beside the target and renames it over the
 * target once the data is on disk. Until the rename the target is untouched, so the error path has
 * only the descriptor and the temporary file to clear up.
 */
#include "platform/os/AtomicFile.h"

#include "platform/os/FileError.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace os {

void WriteFileAtomically(const fs::path& path, std::span<const std::uint8_t> content) {
    // A bare file name has no parent, so "." is used. The temporary file must share the target's
    // folder because rename cannot cross file systems.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string tempName = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    // Replaces the X characters in tempName itself, which later serves rename and unlink.
    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0)
        ThrowFileError("cannot write the file", path, errno);
    bool open = true;
    try {
        if (::fchmod(fd, 0600) != 0)
            ThrowFileError("cannot write the file", path, errno);
        const std::uint8_t* data = content.data();
        std::size_t left = content.size();
        while (left > 0) {
            // A write may take only part of the data: if 4096 of 10000 bytes go out, the loop
            // continues with the remaining 5904. An interrupted call is repeated.
            const ssize_t n = ::write(fd, data, left);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                ThrowFileError("cannot write the file", path, errno);
            }
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        // Flushed before the rename; otherwise a crash could leave the new name pointing at
        // incomplete data.
        if (::fsync(fd) != 0)
            ThrowFileError("cannot write the file", path, errno);
        // Cleared before close, because Linux releases the descriptor even when close reports an
        // error, and a second close could hit a descriptor another thread has just been given.
        open = false;
        if (::close(fd) != 0)
            ThrowFileError("cannot write the file", path, errno);
        if (::rename(tempName.c_str(), path.c_str()) != 0)
            ThrowFileError("cannot replace the file", path, errno);
    } catch (...) {
        if (open)
            ::close(fd);
        ::unlink(tempName.c_str());
        throw;
    }
    // Make the rename itself durable; the new content is already complete either way.
    if (const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void WriteFileAtomically(const fs::path& path, std::string_view content) {
    WriteFileAtomically(path,
                        std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
}

} // namespace os

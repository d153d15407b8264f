/*
 * Builds a named signal between processes from a POSIX semaphore that carries the signal, a lock
 * file that shows a creator is alive, and an eventfd for wake-ups inside one process.
 * CreateNamedEvent takes the lock before it opens the semaphore, so it knows whether it is the
 * first holder and may clear an old count. OpenNamedEvent only probes that lock and gets no
 * eventfd, so its events can be set but not waited on.
 */
#include "platform/os/NamedEvent.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <openssl/evp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace os {
namespace {

// A waiter looks at the shared semaphore between slices of waiting on its private eventfd.
constexpr int kWaitSliceMs = 200;

// Hashing gives a slash-free name of fixed length whatever the event name holds, as sem_open
// needs. User 1000 and the name Sync hash the text 1000Sync; 16 digest bytes make 32 hex digits.
std::string NameHash(const TString& name) {
    const std::string input = std::to_string(::geteuid()) + name.toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < 16 && i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xf];
    }
    return hex;
}

// Record locks of the open file description: released when the descriptor closes, and convertible
// between exclusive and shared in one step.
bool SetLock(int fd, short type, bool wait) {
    // Zeroed start and length cover the whole file, and open file description locks require the
    // zeroed l_pid.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// Whether some descriptor holds a lock on the file, found without taking one.
bool IsLockHeld(int fd, bool& held) {
    struct flock lock {};
    // A write lock conflicts with shared and exclusive holders alike, so asking about one finds
    // both; without a conflict the kernel sets l_type to F_UNLCK.
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0)
        return false;
    held = lock.l_type != F_UNLCK;
    return true;
}

// A lock file of someone else (a planted file or link) is refused.
int OpenLockFile(const fs::path& path, bool create) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

std::shared_ptr<NamedEvent> Fail(int error) {
    errno = error;
    return nullptr;
}

} // namespace

NamedEvent::~NamedEvent() {
    // Tests each part because a creation that failed midway is destroyed here too. The semaphore
    // is closed but not unlinked, so its count can outlive the last holder.
    if (m_semaphore != SEM_FAILED)
        ::sem_close(m_semaphore);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

std::string NamedEventSystemName(const TString& name) {
    return "/zyn-" + NameHash(name);
}

fs::path NamedEventLockPath(const TString& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const fs::path folder =
        runtime && *runtime && fs::path(runtime).is_absolute() ? fs::path(runtime) : "/dev/shm";
    return folder / ("zyn-" + NameHash(name) + ".lock");
}

std::shared_ptr<NamedEvent> CreateNamedEvent(const TString& name) {
    std::shared_ptr<NamedEvent> event(new NamedEvent());
    event->m_systemName = NamedEventSystemName(name);
    event->m_lockFd = OpenLockFile(NamedEventLockPath(name), true);
    if (event->m_lockFd < 0)
        return Fail(errno);
    const bool first = SetLock(event->m_lockFd, F_WRLCK, false);
    if (!first && errno != EAGAIN && errno != EACCES)
        return Fail(errno);
    event->m_semaphore = ::sem_open(event->m_systemName.c_str(), O_CREAT, 0600, 0);
    if (event->m_semaphore == SEM_FAILED)
        return Fail(errno);
    if (first) {
        // No other holder: a count left behind belongs to nobody.
        while (::sem_trywait(event->m_semaphore) == 0) {
        }
    }
    // The first holder steps down from exclusive to shared here; a joiner blocks until that has
    // happened, so it returns only after old counts are drained.
    if (!SetLock(event->m_lockFd, F_RDLCK, true))
        return Fail(errno);
    event->m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (event->m_wakeFd < 0)
        return Fail(errno);
    errno = 0;
    return event;
}

std::shared_ptr<NamedEvent> OpenNamedEvent(const TString& name) {
    const int lockFd = OpenLockFile(NamedEventLockPath(name), false);
    if (lockFd < 0)
        return Fail(errno);
    bool held = false;
    const bool known = IsLockHeld(lockFd, held);
    const int error = errno;
    ::close(lockFd);
    if (!known)
        return Fail(error);
    if (!held)
        return Fail(ENOENT);
    std::shared_ptr<NamedEvent> event(new NamedEvent());
    event->m_systemName = NamedEventSystemName(name);
    event->m_semaphore = ::sem_open(event->m_systemName.c_str(), 0);
    if (event->m_semaphore == SEM_FAILED)
        return Fail(errno);
    errno = 0;
    return event;
}

bool SetNamedEvent(NamedEvent& event) {
    int count = 0;
    if (::sem_getvalue(event.m_semaphore, &count) != 0)
        return false;
    // A pending signal is left as it is: two sets in a row before a wait leave the count at 1, and
    // one wait consumes it.
    if (count > 0)
        return true;
    return ::sem_post(event.m_semaphore) == 0;
}

int WaitNamedEvent(NamedEvent& event) {
    if (event.m_wakeFd < 0) {
        errno = EBADF;
        return kNamedEventFailed;
    }
    for (;;) {
        // The semaphore is tried before the eventfd, so a shared signal wins over a pending wake.
        // A signal that arrives during the poll is noticed when the 200 ms slice ends.
        if (::sem_trywait(event.m_semaphore) == 0)
            return kNamedEventSignalled;
        if (errno != EAGAIN && errno != EINTR)
            return kNamedEventFailed;
        pollfd wake{event.m_wakeFd, POLLIN, 0};
        const int ready = ::poll(&wake, 1, kWaitSliceMs);
        if (ready < 0 && errno != EINTR)
            return kNamedEventFailed;
        if (ready > 0) {
            std::uint64_t count = 0;
            // Reading resets the counter, merging several wakes into one. EAGAIN means another
            // waiter emptied it first, and still counts as woken.
            if (::read(event.m_wakeFd, &count, sizeof(count)) < 0 && errno != EAGAIN)
                return kNamedEventFailed;
            return kNamedEventWoken;
        }
    }
}

bool WakeOwnWaiter(NamedEvent& event) {
    const std::uint64_t one = 1;
    if (event.m_wakeFd < 0) {
        errno = EBADF;
        return false;
    }
    // The counter keeps the wake, so one sent before the wait begins is not lost.
    return ::write(event.m_wakeFd, &one, sizeof(one)) == static_cast<ssize_t>(sizeof(one));
}

} // namespace os

/*
 * Holds an exclusive flock on a companion file from construction to destruction, or keeps the
 * reason it could not.
 */
#include "platform/file_lock.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

FileLock::FileLock(const std::filesystem::path& file) {
    const std::string lockPath = file.string() + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        why_ = "cannot open " + lockPath + ": " + std::generic_category().message(errno);
        return;
    }
    int locked = 0;
    // A signal handler can interrupt the wait with EINTR, which is no refusal, so it waits again.
    do locked = ::flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Built before the close, which may overwrite errno.
        why_ = "cannot lock " + lockPath + ": " + std::generic_category().message(errno);
        ::close(fd);
        return;
    }
    // Stored only once locked, so held() is never true for a file merely opened.
    fd_ = fd;
}

FileLock::~FileLock() {
    // Closing the only descriptor of the open file releases the lock.
    if (fd_ >= 0) ::close(fd_);
}

} // namespace platform

#pragma once
// An advisory lock (flock) on "<file>.lock" beside a file, so that games
// sharing one data folder take turns at reading, changing and writing it.
// The lock file is left in place: removing it would let two games lock two
// different files of the same name.

#include <filesystem>
#include <string>

namespace platform {

class FileLock {
public:
    // Waits until the lock is held, or fails at once (held() false, `why()`
    // says why) when no lock file can be made there; the caller then goes on
    // without it, as a game alone on its folder would.
    explicit FileLock(const std::filesystem::path& file);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    bool held() const { return fd_ >= 0; }
    const std::string& why() const { return why_; }

private:
    int fd_ = -1;
    std::string why_;
};

} // namespace platform

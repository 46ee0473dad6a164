#include "platform/atomic_write.h"

#include "platform/file_read.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <random>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempMark = ".tmp-whirligo-";

std::string errnoText(int error) { return std::generic_category().message(error); }

// Closes a descriptor on every path out of a function.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, so that an error from close (NFS reports late write errors
    // there) is seen. Returns 0 or the errno.
    int close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// A new temporary beside `path`, opened for writing, or -1 (errno set). The
// random part keeps two writers of one file apart without shared state.
int createTemporary(const fs::path& path, std::string& temp) {
    std::random_device random;
    const std::string base = path.string() + std::string(kTempMark) + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        char hex[17];
        const std::uint64_t bits = (std::uint64_t(random()) << 32) ^ random();
        const auto end = std::to_chars(hex, hex + sizeof hex, bits, 16).ptr;
        temp = base + std::string(hex, end);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Writes all of `content` to `fd`; 0 or the errno.
int writeAll(int fd, const std::string& content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Something other than a regular file at `path` (followed through links),
// said as the reason to leave it alone; nothing when a file or nothing is there.
std::optional<std::string> occupied(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    if (const auto why = notRegular(info.st_mode)) return *why + "; it is left as it is";
    return std::nullopt;
}

// Replaces the regular file (or the nothing) at `path`, which is no link.
bool replaceFile(const fs::path& path, const std::string& content, std::string& why) {
    std::string temp;
    Descriptor file(createTemporary(path, temp));
    if (file.get() < 0) {
        const int error = errno;
        why = "cannot create " + temp + ": " + errnoText(error);
        return false;
    }
    auto fail = [&](const std::string& what, int error) {
        why = what + ": " + errnoText(error);
        if (file.get() >= 0) file.close();
        ::unlink(temp.c_str());
        return false;
    };

    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(file.get(), (old.st_mode & 07777) | S_IRUSR | S_IWUSR);

    if (const int error = writeAll(file.get(), content); error != 0) return fail("cannot write " + temp, error);
    if (::fsync(file.get()) != 0) return fail("cannot flush " + temp, errno);
    if (const int error = file.close(); error != 0) return fail("cannot close " + temp, error);
    // Looked at once more right before the rename: a FIFO or a folder that
    // took the file's place meanwhile is not replaced either.
    if (const auto taken = occupied(path)) {
        ::unlink(temp.c_str());
        why = path.string() + ": " + *taken;
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace " + path.string(), errno);

    // The rename is only durable once the folder itself is on disk; a failure
    // here leaves the new file in place, so it is not one.
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool writeAtomically(const fs::path& path, const std::string& content, std::string& why) {
    if (const auto taken = occupied(path)) {
        why = path.string() + ": " + *taken;
        return false;
    }
    const std::optional<fs::path> target = linkTarget(path, &why);
    return target && replaceFile(*target, content, why);
}

bool writeStraight(const fs::path& path, const std::string& content, std::string& why) {
    // O_NOCTTY: a terminal named here does not become the game's.
    Descriptor out(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (out.get() < 0) {
        why = "cannot open " + path.string() + ": " + errnoText(errno);
        return false;
    }
    if (const int error = writeAll(out.get(), content); error != 0) {
        why = "cannot write " + path.string() + ": " + errnoText(error);
        return false;
    }
    if (const int error = out.close(); error != 0) {
        why = "cannot close " + path.string() + ": " + errnoText(error);
        return false;
    }
    return true;
}

// The process number in a temporary's name "<file>.tmp-whirligo-<pid>-<hex>",
// or nothing when the name is not one of ours.
std::optional<pid_t> temporaryOwner(std::string_view name) {
    const std::size_t mark = name.rfind(kTempMark);
    if (mark == std::string_view::npos || mark == 0) return std::nullopt;
    const std::string_view rest = name.substr(mark + kTempMark.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash + 1 == rest.size()) return std::nullopt;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (error != std::errc{} || end != rest.data() + dash || pid <= 0) return std::nullopt;
    for (const char c : rest.substr(dash + 1))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    return pid;
}

bool processRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

} // namespace

bool writeFileAtomically(const fs::path& path, const std::string& content, std::string* why) {
    std::string reason;
    const bool written = writeAtomically(path, content, reason);
    if (why != nullptr) *why = std::move(reason);
    return written;
}

bool writeOutput(const fs::path& path, const std::string& content, std::string* why) {
    struct stat info {};
    const bool stream = ::stat(path.c_str(), &info) == 0 && (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode));
    std::string reason;
    const bool written = stream ? writeStraight(path, content, reason) : writeAtomically(path, content, reason);
    if (why != nullptr) *why = std::move(reason);
    return written;
}

std::optional<fs::path> linkTarget(const fs::path& path, std::string* why) {
    // As the system itself allows (Linux's limit on links followed).
    constexpr int kMaxLinks = 40;
    fs::path at = path;
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat info {};
        // Nothing there (or no way to look): the write itself says what fails.
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
        std::error_code ec;
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) {
            if (why != nullptr) *why = "cannot read the link " + at.string() + ": " + ec.message();
            return std::nullopt;
        }
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    if (why != nullptr) *why = path.string() + ": too many symbolic links (they may go round)";
    return std::nullopt;
}

std::size_t removeStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator entries(folder, ec);
    if (ec) return 0; // no folder, no temporaries
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    std::size_t removed = 0;
    for (; entries != fs::directory_iterator(); entries.increment(ec)) {
        if (ec) break;
        const fs::directory_entry& entry = *entries;
        const auto owner = temporaryOwner(entry.path().filename().native());
        if (!owner || !entry.is_regular_file(ec)) continue;
        const bool stale =
            *owner == ::getpid() || !processRuns(*owner) || entry.last_write_time(ec) < hourAgo;
        if (stale && fs::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

} // namespace platform

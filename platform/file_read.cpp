#include "platform/file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string errnoText(int error) { return std::generic_category().message(error); }

FileRead unreadable(std::string why) { return {.status = FileRead::Status::Unreadable, .why = std::move(why)}; }

std::string tooLarge(std::size_t maxBytes) { return "it is larger than " + std::to_string(maxBytes) + " bytes"; }

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

std::optional<std::string> notRegular(unsigned mode) {
    if (S_ISREG(mode)) return std::nullopt;
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a FIFO, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    return "it is not a regular file";
}

FileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // Looked at before it is opened, so that opening a device has no effect.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return {};
        return unreadable(errnoText(errno));
    }
    if (const auto why = notRegular(info.st_mode)) return unreadable(*why);

    // O_NONBLOCK: if a FIFO took the file's place since the look, opening it
    // does not wait for a writer (fstat below then refuses it).
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        if (errno == ENOENT) return {};
        return unreadable(errnoText(errno));
    }
    if (::fstat(file.fd, &info) != 0) return unreadable(errnoText(errno));
    if (const auto why = notRegular(info.st_mode)) return unreadable(*why);
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return unreadable(tooLarge(maxBytes));

    // Read until the end, never past the limit: the file may grow meanwhile.
    std::string content(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == content.size()) {
            if (content.size() > maxBytes) return unreadable(tooLarge(maxBytes));
            content.resize(std::min(maxBytes + 1, std::max<std::size_t>(4096, content.size() * 2)));
        }
        const ssize_t got = ::read(file.fd, content.data() + used, content.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            return unreadable(errnoText(errno));
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    if (used > maxBytes) return unreadable(tooLarge(maxBytes));
    content.resize(used);
    return {.status = FileRead::Status::Ok, .content = std::move(content)};
}

std::optional<std::vector<std::string>> readTextLines(const std::filesystem::path& path, std::size_t maxBytes) {
    FileRead file = readRegularFile(path, maxBytes);
    if (file.status != FileRead::Status::Ok) return std::nullopt;
    std::string_view text = file.content;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3); // an editor's byte-order mark
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1); // written on Windows
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace platform

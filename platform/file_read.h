#pragma once
// Reading a file whole: the settings, the high scores, an input script, the
// manual. Only a regular file is read, and only up to a size limit, so that a
// FIFO, a device or a folder standing in a file's place is reported instead
// of blocking the game or being read without end.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FileRead {
    enum class Status {
        Ok,         // `content` holds the whole file
        Missing,    // no file of that name
        Unreadable, // something is there but cannot be read whole; `why` says what
    };
    Status status = Status::Missing;
    std::string content;
    std::string why;
};

// Why what has this type (st_mode) is not taken for a file ("it is a FIFO,
// not a file"), or nothing for a regular file.
std::optional<std::string> notRegular(unsigned mode);

// Reads `path` if it is a regular file of at most `maxBytes` bytes.
FileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// What a hand-written text (the manual) may weigh: far more than any page.
inline constexpr std::size_t kTextFileLimit = 1 << 20;

// The lines of a text file without their line ends ("\n" or "\r\n") and
// without an editor's byte-order mark, or nothing when it cannot be read.
std::optional<std::vector<std::string>> readTextLines(const std::filesystem::path& path,
                                                      std::size_t maxBytes = kTextFileLimit);

} // namespace platform

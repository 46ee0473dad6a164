#pragma once
// An INI file on disk, read by section and key and written back whole (the
// text itself: platform/ini_text.h). Values are numbers, or a few plain texts.
//
// Reading is forgiving: a line that is not understood, or a value that is not
// a number, gives the caller's default for that value only, and the line is
// named on stderr. A file that exists but cannot be read (no right to read
// it, a FIFO or a folder in its place, too large) is reported once and never
// replaced: the game runs on the defaults and the player's file stays as it
// is. Saving writes atomically, and only when the content differs from what
// is on disk, which is looked at on every save: a file deleted or changed
// behind the game's back is written again at the next save, unless the
// caller takes the change first (reloadIfChanged). A symbolic link in the
// file's place is followed; something that is not a regular file there is
// never replaced.

#include "platform/ini_text.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The file's identity and version as the system sees them: a change of any
// means someone else wrote, replaced or removed it.
struct FileStamp {
    std::uintmax_t device = 0;
    std::uintmax_t inode = 0;
    std::intmax_t size = 0;
    std::intmax_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of what is at `path` now, or nothing when nothing is there.
std::optional<FileStamp> stampOf(const std::filesystem::path& path);

class IniFile {
public:
    // A settings file weighs a few hundred bytes; beyond this it is not ours.
    static constexpr std::size_t kMaxBytes = 1 << 20;

    explicit IniFile(std::filesystem::path path);

    // Loads the file as it is on disk now; a missing file is empty.
    void open();
    // Loads the file again when it changed on disk since it was last read or
    // written (another game saved it) and can be read whole now; true when
    // it did. A file that is gone or cannot be read leaves the values as
    // they are.
    bool reloadIfChanged();
    double readReal(const std::string& section, const std::string& key, double fallback) const;
    void writeReal(const std::string& section, const std::string& key, double value);
    // A value kept as it stands in the file (surrounding blanks trimmed), for
    // the few settings that are words rather than numbers.
    std::string readText(const std::string& section, const std::string& key, const std::string& fallback) const;
    // Line breaks would start a new key; they are dropped from `value`.
    void writeText(const std::string& section, const std::string& key, const std::string& value);
    // Saves if the content differs from the file's. False when it was not
    // saved: a failure (reported on stderr once per failing streak), or a
    // file that could not be read and is left alone.
    bool close();

    const std::filesystem::path& path() const { return path_; }

private:
    using Sections = decltype(IniText::sections);

    void reportBadLines(const std::vector<int>& lines) const;
    // Takes `content`, just read from the file whose stamp was `stamp`.
    void take(std::string content, const std::optional<FileStamp>& stamp);

    std::filesystem::path path_;
    // Values are kept as text: a hand-edited value that is not a number
    // survives until rewritten.
    Sections sections_;
    std::string onDisk_;                 // the content last read or written
    std::optional<FileStamp> diskStamp_; // the file as it was then
    // The last open() found a file it could not read: it is not replaced
    // while it is there.
    bool leftAlone_ = false;
    bool reportedFailure_ = false;
    bool reportedUnreadable_ = false;
};

} // namespace platform

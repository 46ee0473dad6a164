#pragma once
// Files the game keeps: the settings INI file, the high-score table and the
// manual text. Every write goes to a temporary file that is then renamed over
// the old one, and only when the content changed, so a crash or a full disk
// never leaves a half-written file.

#include "platform/renderer.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Writes `content` to `path` atomically (temporary file in the same folder,
// flushed, then renamed). Returns false, leaving any old file whole, on failure.
bool writeFileAtomically(const std::filesystem::path& path, const std::string& content);

// An INI file read by section and key, written back whole. Values are
// numbers, or a few plain texts.
// Reading is forgiving: an unreadable file, a bad line or a value that is not a
// number gives the caller's default for that value only.
class IniFile {
public:
    explicit IniFile(std::filesystem::path path);

    // Loads the file as it is on disk now; a missing file is empty.
    void open();
    double readReal(const std::string& section, const std::string& key, double fallback) const;
    void writeReal(const std::string& section, const std::string& key, double value);
    // A value kept as it stands in the file (surrounding blanks trimmed), for
    // the few settings that are words rather than numbers.
    std::string readText(const std::string& section, const std::string& key, const std::string& fallback) const;
    // Line breaks would start a new key; they are dropped from `value`.
    void writeText(const std::string& section, const std::string& key, const std::string& value);
    // Saves if the content differs from what the file holds. False on failure
    // (reported on stderr once per failing streak).
    bool close();

    const std::filesystem::path& path() const { return path_; }

private:
    std::string render() const;

    // Sections and their keys in the order they were first read or written,
    // so the file keeps the layout the game writes it in. Values are kept as
    // text: a hand-edited value that is not a number survives until rewritten.
    using Keys = std::vector<std::pair<std::string, std::string>>;

    std::filesystem::path path_;
    std::vector<std::pair<std::string, Keys>> sections_;
    std::string onDisk_; // the content last read or written
    bool reportedFailure_ = false;
    bool reportedUnreadable_ = false; // an existing file that cannot be read, reported once
};

// The best ten scores, highest first, kept in a JSON file.
class HighScoreTable {
public:
    static constexpr std::size_t kSize = 10;

    explicit HighScoreTable(std::filesystem::path path);

    void load();
    // Adds an entry (kept only if it is among the best ten) and saves.
    void add(const std::string& name, double score);
    const std::vector<HighScoreRow>& rows() const { return rows_; }

private:
    std::filesystem::path path_;
    std::vector<HighScoreRow> rows_;
};

// The lines of a text file, or nothing when it cannot be read.
std::optional<std::vector<std::string>> readTextLines(const std::filesystem::path& path);

// Where settings and high scores live: `overrideDir` when given, else the
// user's data folder for this game. The folder is created if missing.
std::filesystem::path dataDirectory(const std::optional<std::filesystem::path>& overrideDir);

} // namespace platform

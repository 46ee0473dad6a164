#include "platform/high_scores.h"

#include "platform/atomic_write.h"
#include "platform/file_lock.h"
#include "platform/file_read.h"
#include "platform/high_score_text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Renames `from` to `to` unless `to` exists (errno EEXIST then).
bool renameNoReplace(const char* from, const char* to) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0;
#else
    // Without renameat2 (the browser's file system): nothing else renames
    // into the data folder while the game runs.
    if (::access(to, F_OK) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from, to) == 0;
#endif
}

constexpr const char* kTag = "whirligo: ";
// Backups beyond this many are not made: something keeps damaging the file.
constexpr int kMaxBackups = 100;

// Where a new score goes: after every score at least as high, so that of two
// equal scores the one set first stays above.
std::size_t rankOf(const std::vector<HighScoreRow>& rows, double score) {
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const HighScoreRow& row) { return row.score < score; });
    return static_cast<std::size_t>(at - rows.begin());
}

std::string errnoText(int error) { return std::generic_category().message(error); }

} // namespace

HighScoreTable::HighScoreTable(fs::path path) : path_(std::move(path)) {}

void HighScoreTable::load() { read(true); }

void HighScoreTable::read(bool report) {
    rows_.clear();
    damaged_ = false;
    const FileRead file = readRegularFile(path_, kMaxBytes);
    switch (file.status) {
    case FileRead::Status::Missing:
        return;
    case FileRead::Status::Unreadable: {
        damaged_ = true;
        struct stat info {};
        const bool aFile = ::stat(path_.c_str(), &info) != 0 || !notRegular(info.st_mode);
        if (report)
            std::cerr << kTag << "cannot read high scores " << path_.string() << " (" << file.why << "); starting empty, "
                      << (aFile ? "the file is kept beside when the next score is saved" : "and it is left as it is")
                      << "\n";
        return;
    }
    case FileRead::Status::Ok:
        break;
    }

    HighScoresRead read = parseHighScores(file.content);
    if (!read.whole()) damaged_ = true;
    if (!read.whole() && report) {
        std::cerr << kTag << "high scores " << path_.string() << " are damaged (";
        if (!read.foundList)
            std::cerr << "no \"scores\" list found";
        else if (read.skipped > 0)
            std::cerr << read.skipped << (read.skipped == 1 ? " entry" : " entries") << " without a name and a score";
        else if (read.mended)
            std::cerr << "names that are not UTF-8";
        else
            std::cerr << "not valid JSON";
        std::cerr << "); kept " << read.rows.size() << (read.rows.size() == 1 ? " entry" : " entries")
                  << ", the file is kept beside when the next score is saved\n";
    }
    // Kept in the file's order among equal scores.
    std::stable_sort(read.rows.begin(), read.rows.end(),
                     [](const HighScoreRow& a, const HighScoreRow& b) { return a.score > b.score; });
    if (read.rows.size() > kSize) read.rows.resize(kSize);
    rows_ = std::move(read.rows);
}

void HighScoreTable::add(const std::string& name, double score) {
    // A name that is not UTF-8 (it came from a keyboard, not from us) is
    // kept with U+FFFD in place of the bad bytes, as it is saved.
    if (std::isfinite(score)) pending_.push_back({validUtf8(name), score});
    save();
}

void HighScoreTable::insertPending() {
    for (const HighScoreRow& row : pending_) {
        const std::size_t rank = rankOf(rows_, row.score);
        if (rank >= kSize) continue;
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(rank), row);
        if (rows_.size() > kSize) rows_.resize(kSize);
    }
}

void HighScoreTable::save() {
    // The lock stays in the data folder, whatever a link there names.
    const FileLock lock(path_);
    // The file a link in its place names is the one read, kept and replaced.
    const fs::path file = linkTarget(path_).value_or(path_);
    // Another game on this folder may have saved since the table was read.
    // What is wrong with the file was said when the game read it first.
    read(false);
    insertPending();
    std::string why;
    if (damaged_ && !keepDamagedFile(file, why)) {
        std::cerr << kTag << "cannot keep the damaged high scores " << path_.string() << " (" << why
                  << "); they are left as they are, and the new scores are kept until the game closes\n";
        return;
    }
    damaged_ = false;
    if (!writeFileAtomically(path_, renderHighScores(rows_), &why)) {
        std::cerr << kTag << "cannot save high scores " << path_.string() << " (" << why
                  << "); they are kept until the game closes\n";
        return;
    }
    pending_.clear();
}

bool HighScoreTable::keepDamagedFile(const fs::path& file, std::string& why) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        if (errno == ENOENT) return true; // gone since: nothing to keep
        why = errnoText(errno);
        return false;
    }
    // A FIFO, a device or a folder in its place is the player's, not ours.
    if (const auto notAFile = notRegular(info.st_mode)) {
        why = *notAFile;
        return false;
    }
    for (int n = 1; n <= kMaxBackups; ++n) {
        const fs::path backup = file.string() + ".damaged-" + std::to_string(n);
        // A second name for the same file: the old one stays whole under it
        // when the save renames the new file over the first name.
        if (::link(file.c_str(), backup.c_str()) == 0) {
            std::cerr << kTag << "the damaged high scores are kept as " << backup.string() << "\n";
            return true;
        }
        if (errno == EEXIST) continue;
        // No hard links on this file system: move it aside, never over
        // another backup.
        if (renameNoReplace(file.c_str(), backup.c_str())) {
            std::cerr << kTag << "the damaged high scores are kept as " << backup.string() << "\n";
            return true;
        }
        if (errno == EEXIST) continue;
        why = "cannot keep it as " + backup.string() + ": " + errnoText(errno);
        return false;
    }
    why = std::to_string(kMaxBackups) + " damaged copies are kept already";
    return false;
}

} // namespace platform

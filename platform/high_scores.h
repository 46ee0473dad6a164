#pragma once
// The high-score table: the best ten entries (name, score), highest first,
// kept in a JSON file (its text: platform/high_score_text.h).
//
// A file that cannot be read whole (an entry that is not sound, a part cut
// off, bytes that are not UTF-8, no right to read it) gives every sound entry
// it holds, and before it is replaced by the next save it is kept beside it
// as "<file>.damaged-N", so that nothing of it is lost.
//
// Several games may share one data folder: a save locks the file (see
// platform/file_lock.h), reads it again, puts the new entries in among what
// is there now, and writes it, so that a score another game saved since this
// one read the table is kept. The file's readers and writers follow a
// symbolic link in its place; something that is not a regular file there (a
// FIFO, a device, a folder) is never replaced.

#include "platform/renderer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class HighScoreTable {
public:
    static constexpr std::size_t kSize = 10;
    // Ten entries weigh well under a kilobyte; beyond this it is not ours.
    static constexpr std::size_t kMaxBytes = 1 << 20;

    explicit HighScoreTable(std::filesystem::path path);

    void load();
    // Adds an entry (kept only if it is among the best ten) to the table as
    // it is on disk now, and saves. An entry that cannot be saved is kept
    // and saved with the next one.
    void add(const std::string& name, double score);
    const std::vector<HighScoreRow>& rows() const { return rows_; }

private:
    // Reads the file into rows_; `report` says what is wrong with it.
    void read(bool report);
    void save();
    // Keeps the file that could not be read whole beside it, under a name
    // not yet taken. False (with the reason in `why`) when it cannot.
    bool keepDamagedFile(const std::filesystem::path& file, std::string& why);
    void insertPending();

    std::filesystem::path path_;
    std::vector<HighScoreRow> rows_;
    // The file on disk holds more than rows_ says (it was not read whole):
    // it must be kept before it is replaced.
    bool damaged_ = false;
    // Entries added but not yet saved, in the order they came.
    std::vector<HighScoreRow> pending_;
};

} // namespace platform

#pragma once
// The high-score table: the best ten entries (name, score), highest first,
// kept in a JSON file (its text: platform/high_score_text.h).
//
// A file that cannot be read whole (an entry that is not sound, a part cut
// off, bytes that are not UTF-8, no right to read it) gives every sound entry
// it holds, and before it is replaced by the next save it is kept beside it
// as "<file>.damaged-N", so that nothing of it is lost.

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
    // Adds an entry (kept only if it is among the best ten) and saves.
    void add(const std::string& name, double score);
    const std::vector<HighScoreRow>& rows() const { return rows_; }

private:
    void save();
    // Keeps the file that could not be read whole beside it, under a name
    // not yet taken. False (with the reason in `why`) when it cannot.
    bool keepDamagedFile(std::string& why);

    std::filesystem::path path_;
    std::vector<HighScoreRow> rows_;
    // The file on disk holds more than rows_ says (it was not read whole):
    // it must be kept before it is replaced.
    bool damaged_ = false;
};

} // namespace platform

#pragma once
// The text of the high-score file, a JSON object with a list of entries:
//
//   {"scores": [{"name": "ACE", "score": 120}, ...]}
//
// Read entry by entry: one entry that is not a name with a finite score
// (a score of 1e400, a name cut short) costs that entry only, and a name
// with bytes that are not UTF-8 is kept with U+FFFD in their place. Whatever
// sound entries a damaged file still holds are rescued.

#include "platform/renderer.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct HighScoresRead {
    std::vector<HighScoreRow> rows; // every sound entry, in the file's order
    std::size_t skipped = 0;        // entries that were not a name and a finite score
    bool mended = false;            // a name had its bad bytes replaced
    bool foundList = false;         // the "scores" list was found
    bool wellFormed = false;        // the whole text is valid JSON
    // Read whole: nothing of the file was lost or changed in reading.
    bool whole() const { return foundList && wellFormed && skipped == 0 && !mended; }
};

HighScoresRead parseHighScores(std::string_view text);

// The file's text for `rows`, which parseHighScores reads back as they are
// (a name that is not UTF-8 is written with U+FFFD in place of the bad bytes).
std::string renderHighScores(const std::vector<HighScoreRow>& rows);

// `text` with every byte that is not part of a valid UTF-8 sequence replaced
// by U+FFFD.
std::string validUtf8(std::string_view text);

} // namespace platform

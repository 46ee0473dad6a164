// Fuzz target: the high-score file's text. Any text reads without a fault,
// every entry kept has a finite score, and the table saved from them reads
// back whole and the same.

#include "platform/high_score_text.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::HighScoresRead read = platform::parseHighScores(text);
    for (const platform::HighScoreRow& row : read.rows)
        if (!std::isfinite(row.score) || platform::validUtf8(row.name) != row.name) std::abort();

    const platform::HighScoresRead again = platform::parseHighScores(platform::renderHighScores(read.rows));
    if (!again.whole() || again.rows.size() != read.rows.size()) std::abort();
    for (std::size_t i = 0; i < read.rows.size(); ++i)
        if (again.rows[i].name != read.rows[i].name || again.rows[i].score != read.rows[i].score) std::abort();

    const std::string mended = platform::validUtf8(text);
    if (platform::validUtf8(mended) != mended) std::abort();
    return 0;
}

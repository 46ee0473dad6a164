/*
 * Gives a replayed game a data folder of its own and reads the same two texts out of an existing
 * folder. The constructor makes a fresh folder and writes only the texts that are present; the
 * destructor removes the folder with all it holds. An absent text is an absent file in both
 * directions.
 */
#include "replay/data_files.h"

#include "platform/file_read.h"
#include "replay/replay_file.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace replay {
namespace {

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // Closing flushes, so a write that fails late, on a full disk for instance, shows in this
    // test.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::optional<std::string> readText(const fs::path& path) {
    const platform::FileRead file = platform::readRegularFile(path, kMaxDataFileBytes);
    switch (file.status) {
    case platform::FileRead::Status::Missing: return std::nullopt;
    case platform::FileRead::Status::Unreadable: throw std::runtime_error("cannot read " + path.string() + ": " + file.why);
    case platform::FileRead::Status::Ok: break;
    }
    return file.content;
}

} // namespace

TemporaryDataFolder::TemporaryDataFolder(const std::optional<std::string>& settings,
                                         const std::optional<std::string>& highScores) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "whirligo-replay-XXXXXX").string();
    // mkdtemp replaces the six X in place, so the string itself becomes the folder's name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder in " + base.string());
    path_ = pattern;
    try {
        if (settings) writeText(path_ / kSettingsFile, *settings);
        if (highScores) writeText(path_ / kHighScoresFile, *highScores);
    } catch (...) {
        // No destructor runs for an object whose constructor throws, so the folder has to go here.
        fs::remove_all(path_, ec);
        throw;
    }
}

TemporaryDataFolder::~TemporaryDataFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

DataTexts readDataTexts(const fs::path& folder) {
    return {readText(folder / kSettingsFile), readText(folder / kHighScoresFile)};
}

} // namespace replay

// Fuzz target: two games on one data folder at once. The input's first half
// is what one game does, the second half the other's, which runs in a child
// process at the same time. Each byte is a step: below 0xc0 a score of that
// many points saved into the high scores; from 0xc0 a menu frame that sets
// one of the game's settings. At the end the high-score file reads whole and
// holds exactly the best ten of all the scores either game saved, and the
// settings file reads whole.

#include "platform/high_score_text.h"
#include "platform/storage.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Steps of one game beyond these are left out: every save is flushed to disk.
constexpr std::size_t kMaxSteps = 12;
constexpr std::uint8_t kFirstSetting = 0xc0;

void play(const fs::path& folder, const std::uint8_t* steps, std::size_t count, char who) {
    platform::HighScoreTable table(folder / "highscores.json");
    table.load();
    platform::IniFile settings(folder / "GameSettings.ini");
    for (std::size_t i = 0; i < count; ++i) {
        if (steps[i] < kFirstSetting) {
            table.add(std::string(1, who) + std::to_string(i), steps[i]);
        } else {
            settings.open();
            settings.writeReal("config", std::string(1, who) + std::to_string(steps[i] % 4), steps[i]);
            settings.close();
        }
    }
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh folder for one input, removed after it; in memory where there is
// /dev/shm, as the saves flush to disk.
struct Folder {
    Folder() {
        std::string base = (fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()).string() +
                           "/whirligo-fuzz-XXXXXX";
        if (::mkdtemp(base.data()) == nullptr) std::abort();
        path = base;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t half = size / 2;
    const std::size_t first = std::min(half, kMaxSteps);
    const std::size_t second = std::min(size - half, kMaxSteps);
    const Folder folder;

    const pid_t other = ::fork();
    if (other < 0) std::abort();
    if (other == 0) {
        play(folder.path, data + half, second, 'B');
        ::_exit(0);
    }
    play(folder.path, data, first, 'A');
    int status = 0;
    pid_t waited = 0;
    // libFuzzer's timer (SIGALRM) may break into the wait.
    do waited = ::waitpid(other, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (waited != other || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();

    std::vector<double> saved;
    for (std::size_t i = 0; i < first; ++i)
        if (data[i] < kFirstSetting) saved.push_back(data[i]);
    for (std::size_t i = 0; i < second; ++i)
        if (data[half + i] < kFirstSetting) saved.push_back(data[half + i]);
    std::sort(saved.begin(), saved.end(), std::greater<>());
    if (saved.size() > platform::HighScoreTable::kSize) saved.resize(platform::HighScoreTable::kSize);

    const fs::path scores = folder.path / "highscores.json";
    if (saved.empty() != !fs::exists(scores)) std::abort();
    if (!saved.empty()) {
        const platform::HighScoresRead read = platform::parseHighScores(readText(scores));
        if (!read.whole() || read.rows.size() != saved.size()) std::abort();
        for (std::size_t i = 0; i < saved.size(); ++i)
            if (read.rows[i].score != saved[i]) std::abort(); // a score of one game lost to the other's save
    }
    const fs::path settings = folder.path / "GameSettings.ini";
    if (fs::exists(settings) && !platform::parseIni(readText(settings)).badLines.empty()) std::abort();
    return 0;
}

/*
 * Stores an unfinished game as one text file and brings it back, along with the settings text it
 * began with. formatResume() and parseResume() are a pair: a header key or order changed in one
 * must be changed in the other. writeResume() and readResume() put them to work on the file at
 * resumePath(), and restoreSettings() later takes the settings out of the parsed point.
 */
#include "app/resume_point.h"

#include "platform/atomic_write.h"
#include "platform/file_read.h"

#include <charconv>
#include <iostream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace app {
namespace {

constexpr std::string_view kMagic = "# whirligo resume 1";
// No space after the "#", so a settings line can never pass for a header: "frame 5" is stored as
// "#= frame 5", which header() does not match.
constexpr std::string_view kSettingsLine = "#= ";

template <class T>
bool readNumber(std::string_view text, T& out) {
    // The whole text must be the number: "", " 5", "12x" and a value too large for T all fail.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}

// "KEY VALUE" of a header line "# KEY VALUE".
bool header(std::string_view line, std::string_view key, std::string_view& value) {
    // The space at the end keeps "frame" from matching "# frames 9". `value` points into the
    // caller's line and is good only until that line changes.
    const std::string prefix = "# " + std::string(key) + " ";
    if (!line.starts_with(prefix)) return false;
    value = line.substr(prefix.size());
    return true;
}

} // namespace

std::filesystem::path resumePath(const std::filesystem::path& dataDir) { return dataDir / "resume.input"; }

std::string formatResume(const ResumePoint& p) {
    std::ostringstream out;
    // The two lines of prose begin with no key that parseResume() knows, so it passes over them.
    out << kMagic << "\n"
        << "# The game left in the middle: its input from frame 1 in the --input format. The\n"
        << "# next start offers to replay it to frame " << p.frame << " and go on from there.\n"
        << "# frame " << p.frame << "\n"
        << "# seed " << p.seed << "\n"
        << "# display " << p.displayWidth << "x" << p.displayHeight << "\n";
    if (p.scene) out << "# scene " << *p.scene << "\n";
    if (p.settings) {
        // Written even when the settings text is empty, so that an empty settings file is told
        // apart from none: restoreSettings() writes the one and removes the file for the other.
        out << "# settings\n";
        std::istringstream lines(*p.settings);
        // Line ends are rebuilt on reading, so a text without a last newline comes back with one.
        for (std::string line; std::getline(lines, line);) out << kSettingsLine << line << "\n";
    }
    out << p.events;
    return out.str();
}

std::optional<ResumePoint> parseResume(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != kMagic) return std::nullopt;
    ResumePoint p;
    bool frame = false;
    bool seed = false;
    bool display = false;
    std::ostringstream events;
    while (std::getline(lines, line)) {
        std::string_view value;
        if (header(line, "frame", value)) {
            // A repeated header overrides the earlier one, its verdict included.
            frame = readNumber(value, p.frame) && p.frame > 0;
        } else if (header(line, "seed", value)) {
            seed = readNumber(value, p.seed);
        } else if (header(line, "display", value)) {
            // "1280x720" splits at index 4 into 1280 and 720; "1280x" fails because its second
            // half is empty.
            const auto x = value.find('x');
            display = x != std::string_view::npos && readNumber(value.substr(0, x), p.displayWidth) &&
                      readNumber(value.substr(x + 1), p.displayHeight) && p.displayWidth > 0 && p.displayHeight > 0;
        } else if (header(line, "scene", value)) {
            int scene = 0;
            // The scene may be missing, but one that is not a number rejects the whole point.
            if (!readNumber(value, scene)) return std::nullopt;
            p.scene = scene;
        } else if (line == "# settings") {
            p.settings.emplace();
        } else if (line.starts_with(kSettingsLine)) {
            // Settings lines count only after their marker line.
            if (!p.settings) return std::nullopt;
            *p.settings += line.substr(kSettingsLine.size()) + "\n";
        } else if (!line.starts_with("#")) {
            // Whatever does not start with "#" is taken as input, blank lines too, and is not
            // checked here.
            events << line << "\n";
        }
    }
    if (!frame || !seed || !display) return std::nullopt;
    p.events = events.str();
    return p;
}

bool writeResume(const std::filesystem::path& dataDir, const ResumePoint& point) {
    std::string why;
    if (platform::writeFileAtomically(resumePath(dataDir), formatResume(point), &why)) return true;
    std::cerr << "whirligo: cannot keep the game for later in " << resumePath(dataDir).string() << ": " << why << "\n";
    return false;
}

std::optional<ResumePoint> readResume(const std::filesystem::path& dataDir) {
    const std::filesystem::path path = resumePath(dataDir);
    std::error_code error;
    // No file is the usual case and gets no message.
    if (!std::filesystem::exists(path, error)) return std::nullopt;
    // As long as an --input script may be.
    const platform::FileRead file = platform::readRegularFile(path, std::size_t{64} << 20);
    // A file that cannot be read, or is over the limit, is treated like one that does not parse.
    std::optional<ResumePoint> point =
        file.status == platform::FileRead::Status::Ok ? parseResume(file.content) : std::nullopt;
    if (!point) {
        std::cerr << "whirligo: " << path.string() << " is not a game left for later; removed\n";
        clearResume(dataDir);
    }
    return point;
}

void clearResume(const std::filesystem::path& dataDir) {
    std::error_code error;
    std::filesystem::remove(resumePath(dataDir), error);
}

std::optional<std::string> settingsText(const std::filesystem::path& dataDir) {
    const platform::FileRead file = platform::readRegularFile(dataDir / "GameSettings.ini", platform::kTextFileLimit);
    if (file.status != platform::FileRead::Status::Ok) return std::nullopt;
    return file.content;
}

bool restoreSettings(const std::filesystem::path& dataDir, const std::optional<std::string>& settings) {
    const std::filesystem::path path = dataDir / "GameSettings.ini";
    // The game began without a settings file, so one written since must go before the replay reads
    // it.
    if (!settings) {
        std::error_code error;
        std::filesystem::remove(path, error);
        return true;
    }
    std::string why;
    if (platform::writeFileAtomically(path, *settings, &why)) return true;
    std::cerr << "whirligo: cannot put back the settings of the game left for later: " << why << "\n";
    return false;
}

} // namespace app

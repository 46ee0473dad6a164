#include "platform/storage.h"

#include <ini.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Where every message of this file starts, like the rest of the program's.
constexpr const char* kTag = "whirligo: ";

// Closes a descriptor on every path out of a function.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, so that an error from close (NFS reports late write errors
    // there) is seen. Returns 0 or the errno.
    int close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

std::string errnoText(int error) { return std::generic_category().message(error); }

// The write itself, with the reason for a failure in `why` for the callers
// that report it (they decide how often).
bool writeAtomically(const fs::path& path, const std::string& content, std::string& why) {
    // Two writers of the same file in one process each get their own
    // temporary; a temporary left by a crashed run with the same pid is
    // stepped over rather than reused (O_EXCL).
    static std::atomic<unsigned> counter{0};
    const std::string base = path.string() + ".tmp-" + std::to_string(::getpid()) + "-";
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = base + std::to_string(counter.fetch_add(1));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        why = "cannot create " + temp + ": " + errnoText(errno);
        return false;
    }
    Descriptor file(fd);
    auto fail = [&](const std::string& what, int error) {
        why = what + ": " + errnoText(error);
        if (file.get() >= 0) file.close();
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    };

    // A file the player made private stays private.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(file.get(), old.st_mode & 07777);

    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(file.get(), data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write " + temp, errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(file.get()) != 0) return fail("cannot flush " + temp, errno);
    if (const int error = file.close(); error != 0) return fail("cannot close " + temp, error);

    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) return fail("cannot replace " + path.string(), ec.value());

    // The rename is only durable once the folder itself is on disk; a failure
    // here leaves the new file in place, so it is not one.
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

enum class ReadResult { Ok, Missing, Unreadable };

ReadResult readWholeFile(const fs::path& path, std::string& content, std::string& why) {
    content.clear();
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return ReadResult::Missing;
    if (ec) {
        why = ec.message();
        return ReadResult::Unreadable;
    }
    if (fs::is_directory(status)) {
        why = "it is a folder";
        return ReadResult::Unreadable;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = errnoText(errno);
        return ReadResult::Unreadable;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        why = "read error";
        return ReadResult::Unreadable;
    }
    content = std::move(text).str();
    return ReadResult::Ok;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A finite number that takes up the whole text, or nothing. from_chars rather
// than strtod: it ignores the C locale, which could otherwise want "0,5".
std::optional<double> parseReal(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') { // hand-edited "+5"; from_chars takes only '-'
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The shortest text that reads back as exactly `value`; whole numbers have no
// ".0" (15790320, not 15790320.0).
std::string realText(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc{}) return "0"; // cannot happen: 64 chars hold any double
    return std::string(buffer, end);
}

template <typename Pairs>
auto findByName(Pairs& pairs, const std::string& name) {
    return std::find_if(pairs.begin(), pairs.end(), [&](const auto& pair) { return pair.first == name; });
}

} // namespace

bool writeFileAtomically(const fs::path& path, const std::string& content) {
    try {
        std::string why;
        return writeAtomically(path, content, why);
    } catch (...) { // out of memory building a name: the old file is untouched
        return false;
    }
}

// ---------------------------------------------------------------------------
// IniFile

IniFile::IniFile(fs::path path) : path_(std::move(path)) {}

void IniFile::open() {
    sections_.clear();
    std::string content, why;
    switch (readWholeFile(path_, content, why)) {
    case ReadResult::Missing:
        onDisk_.clear();
        reportedUnreadable_ = false;
        return;
    case ReadResult::Unreadable:
        // Treated as empty; the next save replaces it if it can.
        if (!reportedUnreadable_)
            std::cerr << kTag << "cannot read " << path_.string() << " (" << why << "); using defaults\n";
        reportedUnreadable_ = true;
        onDisk_.clear();
        return;
    case ReadResult::Ok:
        reportedUnreadable_ = false;
        break;
    }

    // inih keeps going past a bad line and hands over every good one; it
    // returns the number of the first bad line. A key given twice keeps its
    // first place and its last value (a hand edit appended at the end wins).
    auto keep = [](void* user, const char* section, const char* name, const char* value) -> int {
        auto& sections = *static_cast<decltype(sections_)*>(user);
        auto s = findByName(sections, section);
        if (s == sections.end()) s = sections.insert(sections.end(), {section, {}});
        auto k = findByName(s->second, name);
        if (k == s->second.end())
            s->second.emplace_back(name, value);
        else
            k->second = value;
        return 1;
    };
    const int firstBadLine = ini_parse_string(content.c_str(), keep, &sections_);
    // The same damaged content read again (the repair could not be saved) was
    // reported already: open() runs every time the game touches its settings.
    if (firstBadLine > 0 && content != onDisk_)
        std::cerr << kTag << path_.string() << ":" << firstBadLine
                  << ": cannot parse line; using defaults for what it held\n";
    onDisk_ = std::move(content);
}

double IniFile::readReal(const std::string& section, const std::string& key, double fallback) const {
    const auto s = findByName(sections_, section);
    if (s == sections_.end()) return fallback;
    const auto k = findByName(s->second, key);
    if (k == s->second.end()) return fallback;
    return parseReal(k->second).value_or(fallback);
}

void IniFile::writeReal(const std::string& section, const std::string& key, double value) {
    auto s = findByName(sections_, section);
    if (s == sections_.end()) s = sections_.insert(sections_.end(), {section, {}});
    auto k = findByName(s->second, key);
    if (k == s->second.end())
        s->second.emplace_back(key, realText(value));
    else
        k->second = realText(value);
}

std::string IniFile::readText(const std::string& section, const std::string& key,
                              const std::string& fallback) const {
    const auto s = findByName(sections_, section);
    if (s == sections_.end()) return fallback;
    const auto k = findByName(s->second, key);
    if (k == s->second.end()) return fallback;
    return std::string(trimmed(k->second));
}

void IniFile::writeText(const std::string& section, const std::string& key, const std::string& value) {
    std::string oneLine;
    for (const char c : value)
        if (c != '\n' && c != '\r') oneLine += c;
    auto s = findByName(sections_, section);
    if (s == sections_.end()) s = sections_.insert(sections_.end(), {section, {}});
    auto k = findByName(s->second, key);
    if (k == s->second.end())
        s->second.emplace_back(key, std::move(oneLine));
    else
        k->second = std::move(oneLine);
}

std::string IniFile::render() const {
    std::string out;
    // Keys outside any section must come before the first heading to read
    // back where they were.
    auto renderKeys = [&](const Keys& keys) {
        for (const auto& [key, value] : keys) out += key + "=" + value + "\n";
    };
    if (const auto loose = findByName(sections_, ""); loose != sections_.end()) renderKeys(loose->second);
    for (const auto& [section, keys] : sections_) {
        if (section.empty() || keys.empty()) continue;
        out += "[" + section + "]\n";
        renderKeys(keys);
    }
    return out;
}

bool IniFile::close() {
    try {
        const std::string content = render();
        if (content == onDisk_) {
            reportedFailure_ = false;
            return true;
        }
        std::string why;
        if (writeAtomically(path_, content, why)) {
            onDisk_ = content;
            reportedFailure_ = false;
            return true;
        }
        // The menu saves every frame; one message until a save works again.
        if (!reportedFailure_)
            std::cerr << kTag << "cannot save " << path_.string() << " (" << why
                      << "); settings are kept for this session only\n";
        reportedFailure_ = true;
        return false;
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------------------
// HighScoreTable

namespace {

// Where a new score goes: after every score at least as high, so that of two
// equal scores the one set first stays above.
std::size_t rankOf(const std::vector<HighScoreRow>& rows, double score) {
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const HighScoreRow& row) { return row.score < score; });
    return static_cast<std::size_t>(at - rows.begin());
}

} // namespace

HighScoreTable::HighScoreTable(fs::path path) : path_(std::move(path)) {}

void HighScoreTable::load() {
    using nlohmann::json;
    rows_.clear();
    std::string content, why;
    switch (readWholeFile(path_, content, why)) {
    case ReadResult::Missing:
        return;
    case ReadResult::Unreadable:
        std::cerr << kTag << "cannot read high scores " << path_.string() << " (" << why << "); starting empty\n";
        return;
    case ReadResult::Ok:
        break;
    }

    // A damaged file is left as it is (it may still be rescued by hand); it is
    // replaced only when the next score is added.
    const json doc = json::parse(content, nullptr, /*allow_exceptions=*/false);
    const json* scores = nullptr;
    if (doc.is_object()) {
        if (const auto it = doc.find("scores"); it != doc.end() && it->is_array()) scores = &*it;
    }
    if (scores == nullptr) {
        std::cerr << kTag << "high scores " << path_.string()
                  << " are damaged (not a JSON object with a \"scores\" list); starting empty, "
                     "the file is replaced when the next score is set\n";
        return;
    }

    std::vector<HighScoreRow> all;
    std::size_t skipped = 0;
    for (const json& entry : *scores) {
        const auto name = entry.is_object() ? entry.find("name") : entry.end();
        const auto score = entry.is_object() ? entry.find("score") : entry.end();
        if (!entry.is_object() || name == entry.end() || score == entry.end() || !name->is_string() ||
            !score->is_number() || !std::isfinite(score->get<double>())) {
            ++skipped;
            continue;
        }
        all.push_back({name->get<std::string>(), score->get<double>()});
    }
    if (skipped > 0)
        std::cerr << kTag << "high scores " << path_.string() << ": skipped " << skipped
                  << " entr" << (skipped == 1 ? "y" : "ies") << " without a name and a score\n";

    // Kept in the file's order among equal scores.
    std::stable_sort(all.begin(), all.end(), [](const HighScoreRow& a, const HighScoreRow& b) { return a.score > b.score; });
    if (all.size() > kSize) all.resize(kSize);
    rows_ = std::move(all);
}

void HighScoreTable::add(const std::string& name, double score) {
    using nlohmann::json;
    try {
        if (std::isfinite(score)) {
            const std::size_t rank = rankOf(rows_, score);
            if (rank < kSize) {
                rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(rank), {name, score});
                if (rows_.size() > kSize) rows_.resize(kSize);
            }
        }

        json scores = json::array();
        for (const HighScoreRow& row : rows_) scores.push_back({{"name", row.name}, {"score", row.score}});
        // A name that is not valid UTF-8 (it came from a keyboard, not from
        // us) is saved with U+FFFD in place of the bad bytes rather than lost.
        const std::string content =
            json{{"scores", std::move(scores)}}.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
        std::string why;
        if (!writeAtomically(path_, content, why))
            std::cerr << kTag << "cannot save high scores " << path_.string() << " (" << why
                      << "); they are kept until the game closes\n";
    } catch (const std::exception& e) {
        std::cerr << kTag << "cannot save high scores " << path_.string() << " (" << e.what() << ")\n";
    }
}

// ---------------------------------------------------------------------------

std::optional<std::vector<std::string>> readTextLines(const fs::path& path) {
    try {
        std::error_code ec;
        if (fs::is_directory(path, ec)) return std::nullopt; // opens on Linux, reads nothing
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back(); // written on Windows
            lines.push_back(std::move(line));
        }
        if (in.bad()) return std::nullopt;
        // An editor's byte-order mark is not text to show.
        if (!lines.empty() && lines.front().starts_with("\xEF\xBB\xBF")) lines.front().erase(0, 3);
        return lines;
    } catch (...) {
        return std::nullopt;
    }
}

namespace {

bool makeFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        std::cerr << kTag << "cannot create the data folder " << folder.string() << " (" << ec.message() << ")\n";
        return false;
    }
    return true;
}

} // namespace

fs::path dataDirectory(const std::optional<fs::path>& overrideDir) {
    try {
        if (overrideDir) {
            makeFolder(*overrideDir); // asked for by name: used even if it fails, saves report it
            return *overrideDir;
        }
        // The desktop's per-user data folder: $XDG_DATA_HOME/whirligo, or
        // ~/.local/share/whirligo when XDG_DATA_HOME is not set.
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
            const fs::path folder = fs::path(xdg) / "whirligo";
            if (makeFolder(folder)) return folder;
        }
        if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
            const fs::path folder = fs::path(home) / ".local" / "share" / "whirligo";
            if (makeFolder(folder)) return folder;
        }
        std::error_code ec;
        fs::path here = fs::current_path(ec);
        if (ec) here = ".";
        std::cerr << kTag << "keeping settings and high scores in " << here.string() << "\n";
        return here;
    } catch (...) {
        return ".";
    }
}

} // namespace platform

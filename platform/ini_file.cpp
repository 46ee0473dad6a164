#include "platform/ini_file.h"

#include "platform/atomic_write.h"
#include "platform/file_read.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <string_view>

#include <sys/stat.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Where every message of this file starts, like the rest of the program's.
constexpr const char* kTag = "whirligo: ";
// Bad lines named one by one, up to this many; then only how many more.
constexpr std::size_t kBadLinesNamed = 5;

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

std::optional<FileStamp> stampOf(const fs::path& path) {
    struct stat info {};
    // Through a link in its place: the file it names is the one read and written.
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileStamp{.device = info.st_dev,
                     .inode = info.st_ino,
                     .size = info.st_size,
                     .modifiedSeconds = info.st_mtim.tv_sec,
                     .modifiedNanoseconds = info.st_mtim.tv_nsec};
}

IniFile::IniFile(fs::path path) : path_(std::move(path)) {}

void IniFile::open() {
    sections_.clear();
    leftAlone_ = false;
    const std::optional<FileStamp> stamp = stampOf(path_);
    FileRead file = readRegularFile(path_, kMaxBytes);
    switch (file.status) {
    case FileRead::Status::Missing:
        onDisk_.clear();
        diskStamp_.reset();
        reportedUnreadable_ = false;
        return;
    case FileRead::Status::Unreadable:
        if (!reportedUnreadable_)
            std::cerr << kTag << "cannot read " << path_.string() << " (" << file.why
                      << "); using the defaults and leaving the file as it is\n";
        reportedUnreadable_ = true;
        leftAlone_ = true;
        onDisk_.clear();
        diskStamp_ = stamp;
        return;
    case FileRead::Status::Ok:
        reportedUnreadable_ = false;
        break;
    }
    take(std::move(file.content), stamp);
}

bool IniFile::reloadIfChanged() {
    const std::optional<FileStamp> stamp = stampOf(path_);
    if (!stamp || stamp == diskStamp_) return false;
    FileRead file = readRegularFile(path_, kMaxBytes);
    if (file.status != FileRead::Status::Ok) return false;
    take(std::move(file.content), stamp);
    return true;
}

void IniFile::take(std::string content, const std::optional<FileStamp>& stamp) {
    IniText text = parseIni(content);
    sections_ = std::move(text.sections);
    // The same content read again was reported already: open() runs every
    // time the game reads its settings.
    if (!text.badLines.empty() && content != onDisk_) reportBadLines(text.badLines);
    onDisk_ = std::move(content);
    diskStamp_ = stamp;
}

void IniFile::reportBadLines(const std::vector<int>& lines) const {
    for (std::size_t i = 0; i < lines.size() && i < kBadLinesNamed; ++i)
        std::cerr << kTag << path_.string() << ":" << lines[i]
                  << ": not understood (expected KEY=VALUE, [SECTION] or a comment); using defaults for what it held\n";
    if (lines.size() > kBadLinesNamed)
        std::cerr << kTag << path_.string() << ": " << lines.size() - kBadLinesNamed
                  << " more lines not understood\n";
}

double IniFile::readReal(const std::string& section, const std::string& key, double fallback) const {
    const auto s = findByName(sections_, section);
    if (s == sections_.end()) return fallback;
    const auto k = findByName(s->second, key);
    if (k == s->second.end()) return fallback;
    return parseReal(k->second).value_or(fallback);
}

void IniFile::writeReal(const std::string& section, const std::string& key, double value) {
    writeText(section, key, realText(value));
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

bool IniFile::close() {
    const std::optional<FileStamp> now = stampOf(path_);
    if (leftAlone_) {
        if (now) return false; // still there and unread: the player's, not ours to overwrite
        leftAlone_ = false;    // gone: nothing is lost by writing
    }
    const std::string content = renderIni(sections_);
    if (content == onDisk_ && now == diskStamp_) {
        reportedFailure_ = false;
        return true;
    }
    std::string why;
    if (writeFileAtomically(path_, content, &why)) {
        onDisk_ = content;
        diskStamp_ = stampOf(path_);
        reportedFailure_ = false;
        return true;
    }
    // The menu saves every frame; one message until a save works again.
    if (!reportedFailure_)
        std::cerr << kTag << "cannot save " << path_.string() << " (" << why
                  << "); settings are kept for this session only\n";
    reportedFailure_ = true;
    return false;
}

} // namespace platform

/*
 * Turns daily games into small text files in one folder and reads them back. keep() writes the
 * file and notes its path in the game, pending() rebuilds the games from the folder with their
 * paths, and done() removes the file that path names. A game must therefore have come through
 * keep() or pending() before done() has anything to remove.
 */
#include "app/replay_outbox.h"

#include "platform/atomic_write.h"
#include "platform/file_read.h"
#include "replay/replay_file.h"

#include <algorithm>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

namespace app {
namespace {

constexpr const char* kHeader = "whirligo-outbox 1";
constexpr const char* kExtension = ".outgoing";
constexpr std::size_t kMostLineBytes = 256;

} // namespace

// Neither a dot nor a slash passes, so a token plus the extension stays one plain file name inside
// the folder. Upper-case digits fail too.
bool isBoardHex(const std::string& text) {
    return !text.empty() && text.size() <= 64 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string outboxText(const OutgoingReplay& o) {
    return std::string(kHeader) + "\n" + o.token + "\n" + o.name + "\n" + o.replay;
}

std::optional<OutgoingReplay> parseOutboxText(const std::string& text) {
    OutgoingReplay o;
    std::size_t at = 0;
    std::string lines[3];
    for (std::string& line : lines) {
        const std::size_t end = text.find('\n', at);
        // Every header line needs its newline; one of exactly 256 bytes still passes.
        if (end == std::string::npos || end - at > kMostLineBytes) return std::nullopt;
        line = text.substr(at, end - at);
        at = end + 1;
    }
    if (lines[0] != kHeader || !isBoardHex(lines[1]) || lines[2].empty()) return std::nullopt;
    o.token = lines[1];
    o.name = lines[2];
    // `at` is now just past the third newline, so newlines within the replay are kept.
    o.replay = text.substr(at);
    if (o.replay.empty()) return std::nullopt;
    return o;
}

ReplayOutbox::ReplayOutbox(fs::path dataDir) : folder_(std::move(dataDir) / "outbox") {}

bool ReplayOutbox::keep(OutgoingReplay& o) {
    if (!isBoardHex(o.token)) {
        std::cerr << "whirligo: the board's run token is not one: the game is not kept for sending\n";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // The same token gives the same name: keeping a game twice replaces its file.
    o.file = folder_ / (o.token + kExtension);
    std::string why;
    if (ec || !platform::writeFileAtomically(o.file, outboxText(o), &why)) {
        std::cerr << "whirligo: cannot keep the daily game for sending in " << o.file.string() << ": "
                  << (ec ? ec.message() : why) << "\n";
        return false;
    }
    return true;
}

std::vector<OutgoingReplay> ReplayOutbox::pending() const {
    std::vector<std::pair<fs::file_time_type, OutgoingReplay>> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        if (file.extension() != kExtension) continue;
        // The extra 1024 bytes leave room for the header, which takes at most 18 + 65 + 257 = 340
        // with its newlines.
        const platform::FileRead read = platform::readRegularFile(file, replay::kMaxFileBytes + 1024);
        std::optional<OutgoingReplay> o;
        if (read.status == platform::FileRead::Status::Ok) o = parseOutboxText(read.content);
        if (!o) {
            std::cerr << "whirligo: " << file.string() << " is not a daily game to send; left as it is\n";
            continue;
        }
        o->file = file;
        std::error_code timeError;
        // If the time cannot be read, the call returns the earliest time there is, so that game
        // sorts first.
        found.emplace_back(fs::last_write_time(file, timeError), std::move(*o));
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<OutgoingReplay> out;
    for (auto& [time, o] : found) out.push_back(std::move(o));
    return out;
}

void ReplayOutbox::done(const OutgoingReplay& o) {
    std::error_code ec;
    // A file already gone gives false without an error, and so no message.
    if (!o.file.empty() && !fs::remove(o.file, ec) && ec)
        std::cerr << "whirligo: cannot remove " << o.file.string() << ": " << ec.message() << "\n";
}

} // namespace app

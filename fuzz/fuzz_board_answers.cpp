// Fuzz target: what the daily board answers (outside input, from the
// network) and the outbox's files (from the data folder). Any bytes, as the
// body of every answer and as an outbox file, are taken or refused without
// a fault; a day's game that starts has a run token of the board's hex.

#include "app/daily_board.h"
#include "app/replay_outbox.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

// Every request gets the fuzzer's bytes, with a status from the first byte.
class BytesNetwork final : public platform::Network {
public:
    explicit BytesNetwork(std::string bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t send(platform::HttpRequest) override {
        static constexpr int kStatuses[8] = {0, 200, 201, 202, 204, 400, 404, 500};
        const int status = bytes_.empty() ? 0 : kStatuses[static_cast<unsigned char>(bytes_[0]) & 7];
        answers_[next_] = {status, bytes_, status == 0 ? "no answer" : ""};
        return next_++;
    }
    std::optional<platform::HttpAnswer> take(std::uint64_t ticket) override {
        const auto found = answers_.find(ticket);
        if (found == answers_.end()) return std::nullopt;
        platform::HttpAnswer a = found->second;
        answers_.erase(found);
        return a;
    }

private:
    std::string bytes_;
    std::map<std::uint64_t, platform::HttpAnswer> answers_;
    std::uint64_t next_ = 1;
};

const std::filesystem::path& emptyFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "whirligo-fuzz-board-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (auto o = app::parseOutboxText(bytes))
        if (!app::isBoardHex(o->token) || o->name.empty() || o->replay.empty()) std::abort();

    app::DailyBoard board("http://127.0.0.1:1", std::make_unique<BytesNetwork>(bytes), emptyFolder());
    board.playDaily();
    board.fetchTopTen();
    board.fetchReplay("00000000000000aa");
    for (int i = 0; i < 8 && !board.idle(); ++i) board.poll(i);
    if (auto start = board.takeDailyStart())
        if (!app::isBoardHex(start->token)) std::abort();
    (void)board.statusText();
    (void)board.takeReplay();
    return 0;
}

#pragma once
// The daily board as the program keeps it: the day's game and its run token
// before a daily game, the replay sent after it (kept in the outbox until the
// board has answered), its rank, today's top ten and the replays to watch.
// Everything goes through a platform::Network and is picked up by poll()
// between frames; nothing here waits. The player's own game sees it as its
// platform::BoardLink (the menu's DAILY and BOARD).

#include "app/replay_outbox.h"
#include "platform/board_link.h"
#include "platform/network.h"
#include "replay/daily_game.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct DailyStart {
    replay::DailyGame daily;
    std::string token;
};

struct BoardRow {
    long rank = 0;
    std::string name;
    double score = 0;
    std::string id;
};

struct TopTen {
    enum class State { Asking, Shown, Failed };
    State state = State::Asking;
    std::string date;
    std::vector<BoardRow> rows;
    std::string why; // Failed: what went wrong
};

class DailyBoard final : public platform::BoardLink {
public:
    // Sends what the outbox kept from before at once.
    DailyBoard(std::string url, std::unique_ptr<platform::Network> network, std::filesystem::path dataDir);

    bool offersDaily() const override { return true; }
    void playDaily() override;
    void showBoard() override { boardWanted_ = true; }
    std::string statusText() const override;
    std::string gameLabel() const override { return {}; }
    std::string rankNote(const std::string& name, double score) const override;

    // Takes the answers that have come and runs what is due by `nowSeconds`.
    void poll(double nowSeconds);
    // Nothing left to send or to wait for (the headless program's wait).
    bool idle() const { return handlers_.empty() && timers_.empty(); }

    // The day's game and its token, once both have come (handed out once).
    std::optional<DailyStart> takeDailyStart();
    bool askingDaily() const { return askingDaily_; }
    bool takeBoardWanted();

    // A daily game ended and was signed: kept in the outbox, then sent.
    void sendDaily(const std::string& token, const std::string& name, const std::string& replay, double score);
    // A daily game left before its end: nothing is sent.
    void dailyLeft();

    void fetchTopTen();
    const TopTen& topTen() const { return topTen_; }
    // A replay of the board, to watch (its bytes, handed out once).
    void fetchReplay(const std::string& id);
    std::optional<std::string> takeReplay();
    const std::string& replayStatus() const { return replayStatus_; }

    const std::string& url() const { return url_; }

private:
    using Handler = std::function<void(const platform::HttpAnswer&)>;
    void request(platform::HttpRequest request, Handler handler);
    void after(double seconds, std::function<void()> action);
    void send(OutgoingReplay outgoing, std::string label);
    void followSubmission(const std::string& id, const std::string& date, std::string label, int looks = 0);
    void findRank(const std::string& id, const std::string& date, double score, std::string label, int looks = 0);
    void askToken(replay::DailyGame daily);

    std::string url_;
    std::unique_ptr<platform::Network> network_;
    ReplayOutbox outbox_;
    std::map<std::uint64_t, Handler> handlers_;
    std::multimap<double, std::function<void()>> timers_;
    double now_ = 0;

    bool askingDaily_ = false;
    std::string dailyStatus_; // the DAILY box's own news ("" once it started)
    std::optional<DailyStart> dailyStart_;
    std::string sendStatus_;  // the last game sent: sending, its rank, or why not
    std::map<std::string, long> ranks_; // proven ranks of this run's games, by "NAME SCORE"
    bool boardWanted_ = false;
    TopTen topTen_;
    std::optional<std::string> replay_;
    std::string replayStatus_;
};

// "%XX" for every byte but the unreserved ones (RFC 3986), for a query value.
std::string percentEncoded(const std::string& text);
// What went wrong with an answer, for the player: the board's own words
// when it gave some.
std::string answerTrouble(const platform::HttpAnswer& answer);

} // namespace app

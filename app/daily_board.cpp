/*
 * Carries on every exchange with the board without waiting for answers: request() files a handler
 * under the network's id, after() files a timed action, and poll() runs whatever is ready, so
 * nothing advances unless poll() is called regularly. A daily game starts through playDaily,
 * askToken and takeDailyStart; a finished one goes through sendDaily, send, followSubmission and
 * findRank. Progress shows in the status texts, and results wait in members until the caller takes
 * them. Handlers and timers capture this object, so it must stay in place while they are pending.
 */
#include "app/daily_board.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <iostream>

namespace app {
namespace {

// A submission is looked at again this often while the board checks it, and
// given up on (as far as this screen goes) after so many looks.
constexpr double kCheckPollSeconds = 0.5;
// With half a second between looks, 240 of them come to about two minutes, plus the time the
// answers take.
constexpr int kMostChecks = 240;
constexpr int kRankDepth = 100; // the deepest board the server gives
constexpr int kRankLooks = 3;
constexpr double kRankPollSeconds = 1;

// Does not throw on bad input: the discarded value it returns is no object, so textField() reads
// it as empty.
nlohmann::json jsonOf(const std::string& body) { return nlohmann::json::parse(body, nullptr, false); }

std::string textField(const nlohmann::json& j, const char* name) {
    return j.is_object() && j.contains(name) && j[name].is_string() ? j[name].get<std::string>() : std::string();
}

// This text is also part of the key into ranks_, so storing and looking up a rank must both format
// the score here.
std::string scoreText(double score) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, score).ptr); // quarter points: exact
}

} // namespace

// Works byte by byte: a space becomes %20, and a two-byte UTF-8 letter becomes two escapes.
std::string percentEncoded(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Where char is signed, a byte above 127 would be negative and give a negative index into
        // kHex.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.' ||
            u == '_' || u == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

// Status 0 means that no HTTP answer came, so the network's own error is used. Otherwise the
// board's "reason" goes before its "error", and the bare status serves when neither holds text.
std::string answerTrouble(const platform::HttpAnswer& answer) {
    if (answer.status == 0) return answer.error;
    const nlohmann::json j = jsonOf(answer.body);
    for (const char* field : {"reason", "error"})
        if (const std::string words = textField(j, field); !words.empty()) return words;
    return "the board answered HTTP " + std::to_string(answer.status);
}

DailyBoard::DailyBoard(std::string url, std::unique_ptr<platform::Network> network, std::filesystem::path dataDir)
    : url_(std::move(url)), network_(std::move(network)), outbox_(std::move(dataDir)) {
    const std::vector<OutgoingReplay> kept = outbox_.pending();
    if (!kept.empty()) sendStatus_ = "Sending " + std::to_string(kept.size()) + " daily game(s) kept from before";
    for (const OutgoingReplay& o : kept) {
        // Decoding serves only the label. A replay that does not decode or has no score is still
        // sent, under the name alone.
        const auto decoded = replay::decodeReplay(o.replay);
        const auto* r = std::get_if<replay::Replay>(&decoded);
        send(o, r != nullptr && r->score ? o.name + " " + scoreText(*r->score) : o.name);
    }
}

void DailyBoard::request(platform::HttpRequest r, Handler handler) {
    handlers_.emplace(network_->send(std::move(r)), std::move(handler));
}

// The delay counts from the time given to the latest poll(), not from a clock read here.
void DailyBoard::after(double seconds, std::function<void()> action) { timers_.emplace(now_ + seconds, std::move(action)); }

void DailyBoard::poll(double nowSeconds) {
    // Set first, so that delays asked for by the handlers below count from this pass.
    now_ = nowSeconds;
    for (auto it = handlers_.begin(); it != handlers_.end();) {
        std::optional<platform::HttpAnswer> answer = network_->take(it->first);
        if (!answer) {
            ++it;
            continue;
        }
        // The handler leaves the map before it runs, so it finds its own entry gone and can file
        // follow-up requests.
        Handler handler = std::move(it->second);
        it = handlers_.erase(it);
        handler(*answer); // may add handlers: they are looked at in the next poll
    }
    // Runs due actions from the earliest on and reads the front anew each time, since an action
    // may add timers. One added with a positive delay is not yet due and waits for a later poll.
    while (!timers_.empty() && timers_.begin()->first <= now_) {
        std::function<void()> action = std::move(timers_.begin()->second);
        timers_.erase(timers_.begin());
        action();
    }
}

void DailyBoard::playDaily() {
    // A repeated call is ignored while an exchange runs or a start waits to be taken, so one run
    // is prepared at a time. The flag stays set through the token request and falls on every path
    // that ends the exchange.
    if (askingDaily_ || dailyStart_) return;
    askingDaily_ = true;
    dailyStatus_ = "Asking the board for the day's game...";
    request({.path = "/v1/daily"}, [this](const platform::HttpAnswer& a) {
        if (!a.ok()) {
            askingDaily_ = false;
            dailyStatus_ = a.status == 0 ? "No network: " + a.error + ". No daily game."
                                         : "The board gave no daily game: " + answerTrouble(a);
            return;
        }
        auto daily = replay::dailyFromJson(jsonOf(a.body));
        if (auto* e = std::get_if<replay::ReplayError>(&daily)) {
            askingDaily_ = false;
            dailyStatus_ = "Not today's game: " + e->message;
            return;
        }
        askToken(std::get<replay::DailyGame>(std::move(daily)));
    });
}

void DailyBoard::askToken(replay::DailyGame daily) {
    request({.method = "POST", .path = "/v1/runs"}, [this, daily = std::move(daily)](const platform::HttpAnswer& a) {
        askingDaily_ = false;
        const std::string token = a.ok() ? textField(jsonOf(a.body), "token") : std::string();
        // send() puts the token into the upload's path without encoding it, so it has to pass this
        // check first.
        if (!isBoardHex(token)) {
            dailyStatus_ = a.status == 0 ? "No network: " + a.error + ". No daily game."
                                         : "The board gave no run token: " + answerTrouble(a);
            return;
        }
        dailyStatus_.clear();
        dailyStart_ = DailyStart{daily, token};
    });
}

std::optional<DailyStart> DailyBoard::takeDailyStart() {
    std::optional<DailyStart> start = std::move(dailyStart_);
    // Moving from an optional leaves it engaged; without the reset, playDaily() would refuse every
    // later game.
    dailyStart_.reset();
    return start;
}

// Reads and clears in one step, so each wish is reported once.
bool DailyBoard::takeBoardWanted() { return std::exchange(boardWanted_, false); }

// A message about starting a daily game hides the sending status until a run token arrives and
// clears it.
std::string DailyBoard::statusText() const { return dailyStatus_.empty() ? sendStatus_ : dailyStatus_; }

void DailyBoard::dailyLeft() { sendStatus_ = "The daily game was left before its end: nothing sent"; }

// The key has the form of sendDaily()'s label, for example "Player 12.5". The note is empty until
// findRank() has stored a rank under it.
std::string DailyBoard::rankNote(const std::string& name, double score) const {
    const auto proven = ranks_.find(name + " " + scoreText(score));
    return proven == ranks_.end() ? std::string() : "#" + std::to_string(proven->second) + " today";
}

void DailyBoard::sendDaily(const std::string& token, const std::string& name, const std::string& replay, double score) {
    OutgoingReplay outgoing{token, name, replay, {}};
    const std::string label = name + " " + scoreText(score);
    if (!isBoardHex(token)) {
        sendStatus_ = label + ": not sent (the board's run token is not one)";
        return;
    }
    // Stored before it is sent, so a program that ends before the answer comes still finds the
    // replay at its next start.
    if (!outbox_.keep(outgoing)) outgoing.file.clear(); // sent all the same, only not kept for a retry
    send(std::move(outgoing), label);
}

void DailyBoard::send(OutgoingReplay o, std::string label) {
    sendStatus_ = label + ": sending...";
    // The fields of o are copied into the request, not moved, because the handler's capture needs
    // them too and the order in which arguments are evaluated is not fixed.
    request({.method = "POST",
             .path = "/v1/runs/" + o.token + "?name=" + percentEncoded(o.name),
             .body = o.replay,
             .contentType = "application/octet-stream"},
            [this, o, label](const platform::HttpAnswer& a) {
                // No answer, or a board that cannot take it now: it waits in
                // the outbox for the next start.
                if (a.status == 0 || a.status >= 500) {
                    sendStatus_ = label + ": not sent (" + answerTrouble(a) + "), it goes at the next start";
                    return;
                }
                // Any other status is the board's decision, so the replay leaves the outbox even
                // when refused: a 400 ends it here, while a 503 has kept it above.
                outbox_.done(o);
                const nlohmann::json j = jsonOf(a.body);
                const std::string id = textField(j, "id");
                if (a.status == 202 && isBoardHex(id)) return followSubmission(id, textField(j, "date"), label);
                sendStatus_ = label + ": refused: " + answerTrouble(a);
            });
}

// Each look is a request of its own, and the next is set by a timer. A failed answer leaves the
// state empty and counts like one still being checked, so a short loss of connection only uses up
// a look.
void DailyBoard::followSubmission(const std::string& id, const std::string& date, std::string label, int looks) {
    if (looks == 0) sendStatus_ = label + ": the board is checking it...";
    request({.path = "/v1/submissions/" + id}, [this, id, date, label, looks](const platform::HttpAnswer& a) {
        const nlohmann::json j = jsonOf(a.body);
        const std::string state = a.ok() ? textField(j, "state") : std::string();
        if (state == "verified") {
            const double score = j.contains("score") && j["score"].is_number() ? j["score"].get<double>() : 0;
            // The date in the check's answer is preferred; the one from the upload's answer fills
            // in when it is missing.
            const std::string day = textField(j, "date").empty() ? date : textField(j, "date");
            return findRank(id, day, score, label);
        }
        if (state == "rejected") {
            sendStatus_ = label + ": refused: " + textField(j, "reason");
            return;
        }
        if (looks >= kMostChecks) {
            sendStatus_ = label + ": sent; the board has not checked it yet";
            return;
        }
        after(kCheckPollSeconds, [this, id, date, label, looks] { followSubmission(id, date, label, looks + 1); });
    });
}

// Searches the day's list for the submission's id, since names and scores may repeat.
void DailyBoard::findRank(const std::string& id, const std::string& date, double score, std::string label, int looks) {
    request({.path = "/v1/board?date=" + percentEncoded(date) + "&limit=" + std::to_string(kRankDepth)},
            [this, id, date, score, label, looks](const platform::HttpAnswer& a) {
                const nlohmann::json j = jsonOf(a.body);
                if (a.ok() && j.contains("entries") && j["entries"].is_array())
                    for (const auto& e : j["entries"])
                        if (textField(e, "id") == id && e.contains("rank") && e["rank"].is_number_integer()) {
                            // Stored under the label so that rankNote() can find it; a later
                            // result with the same name and score replaces it.
                            ranks_[label] = e["rank"].get<long>();
                            sendStatus_ = label + ": #" + std::to_string(ranks_[label]) + " today";
                            return;
                        }
                // A board may serve what it read a moment ago: look again a
                // few times before taking it as below the board's depth.
                if (looks < kRankLooks) {
                    after(kRankPollSeconds, [this, id, date, score, label, looks] {
                        findRank(id, date, score, label, looks + 1);
                    });
                    return;
                }
                sendStatus_ = label + ": proven, score " + scoreText(score) + " (below the top " +
                              std::to_string(kRankDepth) + ")";
            });
}

void DailyBoard::fetchTopTen() {
    // Clears the old list at once, so yesterday's rows or an earlier error do not stay up while
    // the new answer is awaited.
    topTen_ = {};
    request({.path = "/v1/board?limit=10"}, [this](const platform::HttpAnswer& a) {
        const nlohmann::json j = jsonOf(a.body);
        if (!a.ok() || !j.is_object() || !j.contains("entries") || !j["entries"].is_array()) {
            topTen_.state = TopTen::State::Failed;
            topTen_.why = answerTrouble(a);
            return;
        }
        topTen_.date = textField(j, "date");
        for (const auto& e : j["entries"]) {
            // An entry without a whole-number rank or a numeric score is skipped and the rest
            // still show. A missing name or id is let through as empty text.
            if (!e.is_object() || !e.contains("rank") || !e["rank"].is_number_integer() || !e.contains("score") ||
                !e["score"].is_number())
                continue;
            topTen_.rows.push_back({e["rank"].get<long>(), textField(e, "name"), e["score"].get<double>(), textField(e, "id")});
        }
        topTen_.state = TopTen::State::Shown;
    });
}

void DailyBoard::fetchReplay(const std::string& id) {
    replayStatus_ = "Fetching the replay...";
    // This id is not tested with isBoardHex(), so it is encoded before it joins the path.
    request({.path = "/v1/replays/" + percentEncoded(id)}, [this](const platform::HttpAnswer& a) {
        if (!a.ok()) {
            replayStatus_ = "No replay: " + answerTrouble(a);
            return;
        }
        replayStatus_.clear();
        // The bytes are kept as they came; decoding is left to whoever takes them.
        replay_ = a.body;
    });
}

std::optional<std::string> DailyBoard::takeReplay() {
    std::optional<std::string> bytes = std::move(replay_);
    // Emptied explicitly, as in takeDailyStart(), so that the same replay is not handed out twice.
    replay_.reset();
    return bytes;
}

} // namespace app

// The daily board as the program keeps it, against a network that answers
// from a table: the day's game and its token, a replay kept in the outbox
// while the board cannot be reached and sent at the next start, the board's
// refusals, and the outbox file's reader.

#include "app/daily_board.h"
#include "app/replay_outbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Thirty-two hex digits, the form the board's client accepts as a run token. The tests splice it
// into both the JSON answers and the expected request paths.
const std::string kToken = "0123456789abcdef0123456789abcdef";
// The seed travels as a JSON string and is expected back as the number 77. Rules version 1 is the
// one the client plays; a test below sends 99 to have the day refused.
const std::string kDaily =
    R"({"date":"2027-01-04","seed":"77","rules":1,"scene":2,"settings":[["easy",1],["small",1]]})";

// Answers each request at once from `answer` (method + " " + path -> answer),
// and keeps what was asked.
using Answers = std::function<platform::HttpAnswer(const platform::HttpRequest&)>;

// Each answer is computed inside send() and parked under its ticket until take() collects it, so
// no request is ever still under way when the board polls.
class TableNetwork final : public platform::Network {
public:
    explicit TableNetwork(Answers a) : answer(std::move(a)) {}
    Answers answer;
    // Method and path with any query, in the order sent; request bodies are not kept, so tests
    // cannot check them here.
    std::vector<std::string> asked;

    // Tickets count up from 1, so 0 is never handed out.
    std::uint64_t send(platform::HttpRequest request) override {
        asked.push_back(request.method + " " + request.path);
        answers_[next_] = answer(request);
        return next_++;
    }
    // An answer is handed out once: it is copied before the erase destroys the map's element, and
    // a second call with the same ticket gets nothing, just as an unknown ticket does.
    std::optional<platform::HttpAnswer> take(std::uint64_t ticket) override {
        const auto found = answers_.find(ticket);
        if (found == answers_.end()) return std::nullopt;
        platform::HttpAnswer a = found->second;
        answers_.erase(found);
        return a;
    }

private:
    std::map<std::uint64_t, platform::HttpAnswer> answers_;
    std::uint64_t next_ = 1;
};

platform::HttpAnswer json(int status, std::string body) { return {status, std::move(body), {}}; }
// Status 0 stands for no HTTP answer at all; the third field is the error text that reappears in
// the board's status line.
platform::HttpAnswer down() { return {0, {}, "cannot reach the board"}; }

// A board that is up: the day, tokens, submissions accepted and verified, a
// board on which the submission is third.
platform::HttpAnswer upBoard(const platform::HttpRequest& r) {
    if (r.path == "/v1/daily") return json(200, kDaily);
    // This exact match must come before the general POST below. That one catches the uploads to
    // /v1/runs/<token>?name=..., and would otherwise answer a request for a token with a
    // submission id.
    if (r.method == "POST" && r.path == "/v1/runs") return json(201, R"({"token":")" + kToken + R"("})");
    if (r.method == "POST") return json(202, R"({"id":"00000000000000aa","state":"queued"})");
    // rfind with position 0 can match only at the start, so this is a prefix test that lets any id
    // follow.
    if (r.path.rfind("/v1/submissions/", 0) == 0)
        return json(200, R"({"id":"00000000000000aa","date":"2027-01-04","state":"verified","score":42.5})");
    if (r.path.rfind("/v1/board", 0) == 0)
        return json(200, R"({"date":"2027-01-04","entries":[{"rank":3,"name":"JOE","score":42.5,"id":"00000000000000aa"}]})");
    return json(404, R"({"error":"not found"})");
}

// Declare it before the boards that use it: locals are destroyed in reverse order, so the
// directory is removed only after they are gone.
struct Folder {
    fs::path path;
    Folder() {
        // mkdtemp overwrites the six X's in place, so it needs a writable string rather than a
        // literal.
        std::string pattern = (fs::temp_directory_path() / "whirligo-board-test-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Folder() { fs::remove_all(path); }
    // Opens the outbox anew from the directory, so the count comes from what was stored there and
    // not from the board under test.
    std::size_t kept() const { return app::ReplayOutbox(path).pending().size(); }
};

// Polls until nothing is waited for (the table answers at once; the
// submission's next look waits on the clock, which this moves on).
void settle(app::DailyBoard& board) {
    // The clock restarts at 0 on every call and moves on by 1 a poll. The limit of 100 polls makes
    // a board that never goes idle fail its expectations instead of hanging the test.
    double now = 0;
    for (int i = 0; i < 100 && !board.idle(); ++i) board.poll(now += 1);
}

struct Board {
    // Not owned: the board holds the network, so this pointer is good only while `board` lives. It
    // must stay declared before `board`, because members are initialised in that order and n.get()
    // has to run before n is moved from.
    TableNetwork* network;
    app::DailyBoard board;
    Board(const fs::path& data, Answers answer) : Board(data, std::make_unique<TableNetwork>(std::move(answer))) {}

private:
    Board(const fs::path& data, std::unique_ptr<TableNetwork> n)
        : network(n.get()), board("http://127.0.0.1:1", std::move(n), data) {}
};

TEST(DailyBoard, StartsTheDaysGameWithItsTokenOrSaysWhyNot) {
    Folder data;
    Board up(data.path, upBoard);
    up.board.playDaily();
    settle(up.board);
    const auto start = up.board.takeDailyStart();
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(start->daily.seed, 77u);
    EXPECT_EQ(start->daily.date, "2027-01-04");
    EXPECT_EQ(start->token, kToken);
    // The whole list is compared, so a board starting with an empty outbox must send nothing
    // beyond these two requests.
    EXPECT_EQ(up.network->asked, (std::vector<std::string>{"GET /v1/daily", "POST /v1/runs"}));

    Board off(data.path, [](const platform::HttpRequest&) { return down(); });
    off.board.playDaily();
    settle(off.board);
    EXPECT_FALSE(off.board.takeDailyStart().has_value());
    EXPECT_EQ(off.board.statusText(), "No network: cannot reach the board. No daily game.");

    // A token that is not the board's hex is never put in a path.
    Board oddToken(data.path, [](const platform::HttpRequest& r) {
        // Only the POST is altered; the day itself still arrives intact, so the token alone is
        // what stops the start.
        return r.method == "POST" ? json(201, R"({"token":"../../v1/admin?x="})") : upBoard(r);
    });
    oddToken.board.playDaily();
    settle(oddToken.board);
    EXPECT_FALSE(oddToken.board.takeDailyStart().has_value());
    EXPECT_EQ(oddToken.board.statusText().rfind("The board gave no run token", 0), 0u) << oddToken.board.statusText();

    Board otherRules(data.path, [](const platform::HttpRequest& r) {
        return r.path == "/v1/daily" ? json(200, R"({"date":"2027-01-04","seed":"1","rules":99,"settings":[]})")
                                     : upBoard(r);
    });
    otherRules.board.playDaily();
    settle(otherRules.board);
    EXPECT_FALSE(otherRules.board.takeDailyStart().has_value());
    EXPECT_NE(otherRules.board.statusText().find("rules version 99"), std::string::npos)
        << otherRules.board.statusText();
}

// Each board lives in its own scope, like one run of the program, and only the folder carries the
// replay from one to the next.
TEST(DailyBoard, KeepsAGameTheBoardCouldNotTakeAndSendsItAtTheNextStart) {
    Folder data;
    {
        Board off(data.path, [](const platform::HttpRequest&) { return down(); });
        off.board.sendDaily(kToken, "JOE", "the replay's bytes", 42.5);
        settle(off.board);
        EXPECT_EQ(off.board.statusText(), "JOE 42.5: not sent (cannot reach the board), it goes at the next start");
    }
    ASSERT_EQ(data.kept(), 1u);
    {
        // A board that cannot take it now (503) keeps it too.
        Board busy(data.path, [](const platform::HttpRequest&) { return json(503, R"({"error":"the store is unavailable"})"); });
        // Nothing is handed to sendDaily here: creating the board on this folder and polling it is
        // enough to try the kept replay.
        settle(busy.board);
        EXPECT_EQ(data.kept(), 1u);
    }
    Board up(data.path, upBoard);
    settle(up.board);
    // The token and name in this path can only have come from the outbox. The status below shows
    // no score, unlike the "JOE 42.5: ..." of a game sent in the same session.
    EXPECT_EQ(up.network->asked.front(), "POST /v1/runs/" + kToken + "?name=JOE");
    EXPECT_EQ(up.board.statusText(), "JOE: #3 today");
    EXPECT_EQ(data.kept(), 0u);
}

TEST(DailyBoard, SaysWhyTheBoardRefusedAndDoesNotSendThatAgain) {
    struct Case {
        const char* what;
        platform::HttpAnswer answer;      // to the replay's POST
        std::string status;               // what the card says
    };
    // The text after "refused:" comes from `reason` in the 409 answer and from `error` in the 404
    // and 400 ones. Unlike the 503 above, these answers empty the outbox.
    const std::vector<Case> cases{
        {"token used", json(409, R"({"id":"00000000000000bb","state":"rejected","reason":"the run token was used"})"),
         "AB 1: refused: the run token was used"},
        {"unknown token", json(404, R"({"error":"no such run token"})"), "AB 1: refused: no such run token"},
        {"bad name", json(400, R"({"error":"name: 1 to 12 characters"})"), "AB 1: refused: name: 1 to 12 characters"},
    };
    for (const Case& c : cases) {
        Folder data;
        Board board(data.path, [&c](const platform::HttpRequest& r) { return r.method == "POST" ? c.answer : upBoard(r); });
        board.board.sendDaily(kToken, "AB", "bytes", 1);
        settle(board.board);
        EXPECT_EQ(board.board.statusText(), c.status) << c.what;
        EXPECT_EQ(data.kept(), 0u) << c.what;
    }
    // Rejected after the check: the reason the server kept.
    Folder data;
    // The upload itself is accepted with 202 here; the refusal arrives only when the submission is
    // looked up.
    Board board(data.path, [](const platform::HttpRequest& r) {
        if (r.path.rfind("/v1/submissions/", 0) == 0)
            return json(200, R"({"id":"00000000000000aa","state":"rejected","reason":"not today's game"})");
        return upBoard(r);
    });
    board.board.sendDaily(kToken, "AB", "bytes", 1);
    settle(board.board);
    EXPECT_EQ(board.board.statusText(), "AB 1: refused: not today's game");
}

TEST(DailyBoard, LooksAgainForTheRankOfABoardServedFromBefore) {
    for (const auto& [staleLooks, status] : std::vector<std::pair<int, std::string>>{
             {2, "JOE 42.5: #3 today"}, {10, "JOE 42.5: proven, score 42.5 (below the top 100)"}}) {
        Folder data;
        // Counts only requests for the board, since the path test comes first in the && below.
        // With 2 stale looks the third one shows rank 3; with 10 the client must give up before an
        // eleventh, or it would report #3 as well.
        int boardLooks = 0;
        Board board(data.path, [&](const platform::HttpRequest& r) {
            if (r.path.rfind("/v1/board", 0) == 0 && boardLooks++ < staleLooks)
                return json(200, R"({"date":"2027-01-04","entries":[]})");
            return upBoard(r);
        });
        board.board.sendDaily(kToken, "JOE", "bytes", 42.5);
        settle(board.board);
        EXPECT_EQ(board.board.statusText(), status) << staleLooks;
        // The high-score table's note: the proven entry alone, once it is ranked.
        EXPECT_EQ(board.board.rankNote("JOE", 42.5), staleLooks < 10 ? "#3 today" : "") << staleLooks;
        // Name and score must both match: 42 is not JOE's 42.5, and ANN has no entry.
        EXPECT_EQ(board.board.rankNote("JOE", 42), "") << staleLooks;
        EXPECT_EQ(board.board.rankNote("ANN", 42.5), "") << staleLooks;
    }
}

TEST(DailyBoard, ShowsTheTopTenAndFetchesAReplay) {
    Folder data;
    Board board(data.path, [](const platform::HttpRequest& r) {
        if (r.path.rfind("/v1/replays/", 0) == 0) return json(200, "replay bytes");
        return upBoard(r);
    });
    board.board.fetchTopTen();
    settle(board.board);
    // Asserted rather than expected, because rows[0] is read next.
    ASSERT_EQ(board.board.topTen().state, app::TopTen::State::Shown);
    ASSERT_EQ(board.board.topTen().rows.size(), 1u);
    EXPECT_EQ(board.board.topTen().rows[0].name, "JOE");
    board.board.fetchReplay("00000000000000aa");
    settle(board.board);
    EXPECT_EQ(board.board.takeReplay(), std::optional<std::string>("replay bytes"));
    // Taking the replay clears it, so a second take finds nothing.
    EXPECT_FALSE(board.board.takeReplay().has_value());
}

TEST(ReplayOutbox, ReadsBackWhatItWritesAndRefusesWhatIsNotOne) {
    // The space in the name and the line break inside the replay check that the name is read as a
    // whole line and the replay as everything after it.
    const app::OutgoingReplay o{kToken, "A B", "whirligo-replay 1 json\n{}", {}};
    const auto back = app::parseOutboxText(app::outboxText(o));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->token, o.token);
    EXPECT_EQ(back->name, o.name);
    EXPECT_EQ(back->replay, o.replay);
    // In turn: empty text, another format version, a token that is not hex, an empty name, an
    // empty replay, and a text that ends after the token.
    for (const std::string& bad : std::vector<std::string>{std::string(), std::string("whirligo-outbox 2\n") + kToken + "\nA\nx",
                                  "whirligo-outbox 1\n../../etc\nA\nx", "whirligo-outbox 1\n" + kToken + "\n\nx",
                                  "whirligo-outbox 1\n" + kToken + "\nA\n", "whirligo-outbox 1\n" + kToken})
        EXPECT_FALSE(app::parseOutboxText(bad).has_value()) << bad;
}

TEST(PercentEncoded, LeavesOnlyTheUnreservedBytes) {
    EXPECT_EQ(app::percentEncoded("JOE"), "JOE");
    // A space becomes %20, not a plus sign, and the hex digits are upper case; '*' is encoded
    // while '-' and '.' pass unchanged.
    EXPECT_EQ(app::percentEncoded("A B%$*-."), "A%20B%25%24%2A-.");
    // Left as they are, '&' and '=' in a player's name would split the ?name= query of the upload.
    EXPECT_EQ(app::percentEncoded("x&y=z"), "x%26y%3Dz");
}

} // namespace

#pragma once
// The score server's store: runs (tokens), submissions with their replays,
// the queue of replays to check and the board, behind one interface with two
// backends: SQLite (one file, the default) and PostgreSQL (one store for
// many servers and workers). Every query is parameterised. Times are
// milliseconds since the Unix epoch.
//
// The queue lives in the submissions themselves: a submission is queued,
// then claimed by a worker for a lease, then verified or rejected. A claim
// whose lease runs out (its worker died) is taken again; a worker's result
// counts only while its own claim still holds, so no check counts twice.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

// The store cannot be reached now (the database is down, busy or gone):
// the caller answers "unavailable" and tries again later.
class StoreUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Submission {
    std::string id;
    std::string day;
    std::string name;
    std::string state; // queued, checking, verified, rejected
    std::optional<double> score;
    std::optional<long> frames;
    std::string reason; // why it was rejected
    std::int64_t receivedMs = 0;
};

struct Claim {
    std::string id;
    std::string claim; // this claim's own mark
    std::string day;
    std::string replay;
    std::int64_t issuedMs = 0;   // when its run's token was issued
    std::int64_t receivedMs = 0; // when the replay came
    int attempts = 0;            // claims so far, this one included
};

struct BoardRow {
    int rank = 0;
    std::string name;
    double score = 0;
    std::string id;
};

struct Verdict {
    bool verified = false;
    double score = 0;
    long frames = 0;
    std::string reason;
};

struct QueueCounts {
    long queued = 0, checking = 0, verified = 0, rejected = 0;
};

enum class SubmitStatus { Accepted, UnknownToken, TokenUsed };

class Store {
public:
    virtual ~Store() = default;

    // Applies the migrations this program knows and the store lacks.
    virtual void migrate() = 0;

    virtual void createRun(const std::string& token, const std::string& day, std::int64_t issuedMs) = 0;
    // Takes the run's token and keeps the submission `id`, in one step: a
    // first use is queued; a second is kept as rejected (reason: the token
    // was used); an unknown token keeps nothing.
    virtual SubmitStatus submit(const std::string& token, const std::string& id, const std::string& name,
                                const std::string& replay, std::int64_t nowMs) = 0;
    // Claims the oldest queued submission, or one whose lease ran out, for
    // `leaseMs`. A submission claimed `maxAttempts` times already is
    // rejected instead of being claimed again.
    virtual std::optional<Claim> claim(std::int64_t nowMs, std::int64_t leaseMs, int maxAttempts) = 0;
    // Stores the verdict if `claim` still holds the submission; false (and
    // nothing changes) when it does not.
    virtual bool finish(const Claim& claim, const Verdict& verdict, std::int64_t nowMs) = 0;

    virtual std::optional<Submission> submission(const std::string& id) = 0;
    virtual std::vector<BoardRow> board(const std::string& day, int limit) = 0;
    virtual std::optional<std::string> replay(const std::string& id) = 0;
    virtual QueueCounts counts() = 0;
};

// "postgresql://..." (or "postgres://..."): PostgreSQL; otherwise nothing
// and the caller opens SQLite in the data folder.
std::unique_ptr<Store> openSqliteStore(const std::string& path);
std::unique_ptr<Store> openPostgresStore(const std::string& url, int connections);

inline constexpr const char* kRejectedTokenUsed = "the run's token was used before";
// Why a submission whose every check was cut short (its workers died) is
// rejected.
inline std::string checkGaveUp(int attempts) {
    return "its check was cut short " + std::to_string(attempts) + " times";
}

} // namespace server

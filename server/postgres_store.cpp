// The store in PostgreSQL: any number of servers and workers on any number
// of machines share it. A small pool of connections; a connection that
// breaks is dropped and the call reports the store unavailable, and the next
// call connects afresh, so the server rides out a restart of the database.

#include "server/schema.h"
#include "server/store.h"

#include <pqxx/pqxx>

#include <condition_variable>
#include <mutex>

namespace server {
namespace {

// Bounds the connections to the size given and opens them lazily. A slot is either free (counted
// in free_, no connection yet), idle (an open connection in idle_) or out on a lease, and the
// three together add up to that size. mutex_ guards idle_ and free_.
class Pool {
public:
    Pool(std::string url, int size) : url_(std::move(url)), free_(static_cast<std::size_t>(size)) {}

    // A connection for the length of one call; given back by the lease.
    class Lease {
    public:
        Lease(Pool& pool, std::unique_ptr<pqxx::connection> c) : pool_(pool), c_(std::move(c)) {}
        // Runs on normal return and on exceptions alike, so a slot taken from the pool comes back
        // even when the call fails.
        ~Lease() { pool_.giveBack(std::move(c_), broken_); }
        pqxx::connection& operator*() { return *c_; }
        void broke() { broken_ = true; }

    private:
        Pool& pool_;
        std::unique_ptr<pqxx::connection> c_;
        bool broken_ = false;
    };

    // Blocks, with no time limit, until there is an idle connection or a free slot. An idle
    // connection is preferred; a new one is opened when none is waiting.
    std::unique_ptr<pqxx::connection> take() {
        std::unique_lock lock(mutex_);
        available_.wait(lock, [&] { return !idle_.empty() || free_ > 0; });
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
        // The slot is reserved before the lock is released: connecting can be slow and must not
        // hold up other callers, yet they must already see the slot as taken or the pool could
        // exceed its size.
        --free_;
        lock.unlock();
        try {
            return std::make_unique<pqxx::connection>(url_);
        } catch (const std::exception& e) {
            // No lease exists yet at this point, so the reserved slot has to be returned by hand;
            // otherwise every failed connect would shrink the pool until take() waited forever.
            giveBack(nullptr, true);
            throw StoreUnavailable(std::string("cannot connect to PostgreSQL: ") + firstLine(e.what()));
        }
    }

    static std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

private:
    // A healthy connection goes back to idle_. A null, broken or closed one is discarded and its
    // slot counted as free, which makes a later take() connect afresh.
    void giveBack(std::unique_ptr<pqxx::connection> c, bool broken) {
        {
            std::lock_guard lock(mutex_);
            if (c && !broken && c->is_open()) idle_.push_back(std::move(c));
            else ++free_;
        }
        // One slot came back, so one waiter is enough; notifying outside the lock lets it take the
        // mutex straight away.
        available_.notify_one();
    }

    std::string url_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    std::size_t free_;
};

class PostgresStore final : public Store {
private:
    // One transaction on a pooled connection; a lost connection (or a
    // commit whose outcome is unknown) is the store being unavailable.
    template <class F>
    auto run(F&& body) {
        // Declared outside the try block so that the transaction ends before the connection goes
        // back to the pool, and so that the handlers can still mark the lease as broken.
        Pool::Lease lease(pool_, pool_.take());
        try {
            pqxx::work w(*lease);
            auto result = body(w);
            // An exception from body skips this line, and the destructor of the transaction then
            // rolls everything back. An early return inside body, such as for an unknown token,
            // still commits.
            w.commit();
            return result;
        } catch (const pqxx::broken_connection& e) {
            lease.broke();
            throw StoreUnavailable(std::string("PostgreSQL connection lost: ") + Pool::firstLine(e.what()));
        } catch (const pqxx::in_doubt_error& e) {
            // The connection was lost during the commit, so the changes may or may not have been
            // stored; the caller learns that the outcome is unknown, not that nothing happened.
            lease.broke();
            throw StoreUnavailable(std::string("PostgreSQL commit in doubt: ") + Pool::firstLine(e.what()));
        } catch (const pqxx::sql_error& e) {
            // The server going down mid-statement (admin shutdown, crash)
            // shows as an SQL error on a connection that is now closed.
            if (!(*lease).is_open() || e.sqlstate().rfind("57P", 0) == 0 || e.sqlstate().rfind("08", 0) == 0) {
                // SQLSTATE 57P01 is an admin shutdown and class 08 covers connection exceptions;
                // rfind(prefix, 0) == 0 tests for a prefix.
                lease.broke();
                throw StoreUnavailable(std::string("PostgreSQL unavailable: ") + Pool::firstLine(e.what()));
            }
            // Other SQL errors, such as a violated constraint, pass through unchanged, and the
            // connection stays in use if it is still open.
            throw;
        }
    }

    Pool pool_;

public:
    PostgresStore(std::string url, int connections) : pool_(std::move(url), connections) {}

    // Applies the outstanding schema steps in one transaction, so a step that fails leaves neither
    // half of its tables nor a version row behind. The advisory lock is released when that
    // transaction ends.
    void migrate() override {
        run([&](pqxx::work& w) {
            // One server migrates at a time; the others wait, then find it done.
            w.exec("SELECT pg_advisory_xact_lock(7306545)");
            w.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
            // MAX over an empty table is NULL, which COALESCE turns into 0, so a new database
            // starts from the first step.
            const long have = w.exec("SELECT COALESCE(MAX(version), 0) FROM schema_version")[0][0].as<long>();
            const auto steps = migrations(kPostgres);
            // Step v brings the schema to version v + 1. With one step defined, a stored version
            // of 0 runs steps[0] and records 1; a stored version of 1 runs nothing.
            for (std::size_t v = static_cast<std::size_t>(have); v < steps.size(); ++v) {
                for (const std::string& sql : steps[v]) w.exec(sql);
                w.exec_params("INSERT INTO schema_version (version) VALUES ($1)", static_cast<long>(v + 1));
            }
            // run() keeps the result of body in a variable, so a body with nothing to report still
            // has to return some value.
            return 0;
        });
    }

    // The token is the primary key of runs, so inserting one that already exists fails with an SQL
    // error that run() passes on.
    void createRun(const std::string& token, const std::string& day, std::int64_t issuedMs) override {
        run([&](pqxx::work& w) {
            w.exec_params("INSERT INTO runs (token, day, issued_ms) VALUES ($1, $2, $3)", token, day, issuedMs);
            return 0;
        });
    }

    // Spends the token and stores the submission in one transaction, so a failure between the two
    // cannot use up a token without queueing its replay.
    SubmitStatus submit(const std::string& token, const std::string& id, const std::string& name,
                        const std::string& replay, std::int64_t nowMs) override {
        return run([&](pqxx::work& w) {
            // FOR UPDATE locks the row of the token until commit. Of two submissions with the same
            // token at once, the second waits here and then reads used = 1, so one token cannot
            // queue two replays.
            const pqxx::result r = w.exec_params("SELECT day, issued_ms, used FROM runs WHERE token = $1 FOR UPDATE", token);
            if (r.empty()) return SubmitStatus::UnknownToken;
            const std::string day = r[0][0].as<std::string>();
            const std::int64_t issued = r[0][1].as<std::int64_t>();
            const bool used = r[0][2].as<int>() != 0;
            if (!used) w.exec_params("UPDATE runs SET used = 1 WHERE token = $1", token);
            const pqxx::binarystring bytes(replay);
            // A repeated use of a token is stored too, already rejected and with its reason, so
            // its id can be looked up like another submission's. It never enters the queue,
            // because claim() picks rows in state queued or checking.
            w.exec_params("INSERT INTO submissions (id, token, day, name, issued_ms, received_ms, replay, state, reason) "
                          "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
                          id, token, day, name, issued, nowMs, bytes, used ? "rejected" : "queued",
                          used ? kRejectedTokenUsed : "");
            return used ? SubmitStatus::TokenUsed : SubmitStatus::Accepted;
        });
    }

    // Hands out the oldest waiting submission under a lease. A row whose lease ran out counts as
    // waiting again, which recovers work from a worker that died. Each hand-out writes a new claim
    // value and adds one attempt; with nowMs 1000000 and leaseMs 60000 the row can be taken over
    // once the time is past 1060000.
    std::optional<Claim> claim(std::int64_t nowMs, std::int64_t leaseMs, int maxAttempts) override {
        return run([&](pqxx::work& w) -> std::optional<Claim> {
            // Has to come before the claiming statement, which does not look at attempts. With
            // maxAttempts 3, a row whose third lease expired is rejected here, while one with 2
            // attempts is left to be claimed a third time.
            w.exec_params("UPDATE submissions SET state = 'rejected', claim = NULL, lease_until = NULL, checked_ms = $1, "
                          "reason = $2 WHERE state = 'checking' AND lease_until < $1 AND attempts >= $3",
                          nowMs, checkGaveUp(maxAttempts), maxAttempts);
            // SKIP LOCKED: workers claiming at once each take another row.
            const pqxx::result r = w.exec_params(
                "UPDATE submissions SET state = 'checking', claim = md5(random()::text || clock_timestamp()::text), "
                "lease_until = $1 + $2, attempts = attempts + 1 WHERE id = (SELECT id FROM submissions "
                "WHERE state = 'queued' OR (state = 'checking' AND lease_until < $1) "
                "ORDER BY received_ms, id LIMIT 1 FOR UPDATE SKIP LOCKED) "
                "RETURNING id, claim, day, replay, issued_ms, received_ms, attempts",
                nowMs, leaseMs);
            if (r.empty()) return std::nullopt;
            const pqxx::binarystring bytes(r[0][3]);
            return Claim{r[0][0].as<std::string>(), r[0][1].as<std::string>(), r[0][2].as<std::string>(),
                         bytes.str(), r[0][4].as<std::int64_t>(), r[0][5].as<std::int64_t>(), r[0][6].as<int>()};
        });
    }

    // Records the verdict if the submission is still being checked under this claim, and returns
    // false otherwise. A worker whose row was handed to another one holds an outdated claim value
    // and changes nothing. Expiry alone does not matter: a late verdict still counts while nobody
    // has taken the row over.
    bool finish(const Claim& c, const Verdict& v, std::int64_t nowMs) override {
        return run([&](pqxx::work& w) {
            // A rejected submission stores NULL for score and frames, which submission() reads
            // back as empty optionals rather than zeros.
            const std::optional<double> score = v.verified ? std::optional(v.score) : std::nullopt;
            const std::optional<long> frames = v.verified ? std::optional(v.frames) : std::nullopt;
            const pqxx::result r = w.exec_params(
                "UPDATE submissions SET state = $1, score = $2, frames = $3, reason = $4, claim = NULL, "
                "lease_until = NULL, checked_ms = $5 WHERE id = $6 AND claim = $7 AND state = 'checking'",
                v.verified ? "verified" : "rejected", score, frames, v.reason, nowMs, c.id, c.claim);
            return r.affected_rows() == 1;
        });
    }

    std::optional<Submission> submission(const std::string& id) override {
        return run([&](pqxx::work& w) -> std::optional<Submission> {
            const pqxx::result r = w.exec_params(
                "SELECT id, day, name, state, score, frames, reason, received_ms FROM submissions WHERE id = $1", id);
            if (r.empty()) return std::nullopt;
            const auto row = r[0];
            Submission s{row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::string>(),
                         row[3].as<std::string>(), std::nullopt, std::nullopt, row[6].as<std::string>(),
                         row[7].as<std::int64_t>()};
            if (!row[4].is_null()) s.score = row[4].as<double>();
            if (!row[5].is_null()) s.frames = row[5].as<long>();
            return s;
        });
    }

    // Equal scores are ordered by arrival and then by id, so the order is stable between calls.
    // Ranks are row positions: two equal best scores get 1 and 2, not a shared 1.
    std::vector<BoardRow> board(const std::string& day, int limit) override {
        return run([&](pqxx::work& w) {
            const pqxx::result r = w.exec_params("SELECT name, score, id FROM submissions WHERE day = $1 AND "
                                                 "state = 'verified' ORDER BY score DESC, received_ms, id LIMIT $2",
                                                 day, limit);
            std::vector<BoardRow> rows;
            for (const auto& row : r)
                rows.push_back({static_cast<int>(rows.size()) + 1, row[0].as<std::string>(), row[1].as<double>(),
                                row[2].as<std::string>()});
            return rows;
        });
    }

    // Looks at the id alone, whatever the state, so replays that are queued or rejected are
    // returned as well.
    std::optional<std::string> replay(const std::string& id) override {
        return run([&](pqxx::work& w) -> std::optional<std::string> {
            const pqxx::result r = w.exec_params("SELECT replay FROM submissions WHERE id = $1", id);
            if (r.empty()) return std::nullopt;
            return pqxx::binarystring(r[0][0]).str();
        });
    }

    QueueCounts counts() override {
        return run([&](pqxx::work& w) {
            QueueCounts c;
            // GROUP BY yields no row for a state without submissions, so that field keeps its
            // initial value.
            for (const auto& row : w.exec("SELECT state, COUNT(*) FROM submissions GROUP BY state")) {
                const std::string state = row[0].as<std::string>();
                const long n = row[1].as<long>();
                if (state == "queued") c.queued = n;
                else if (state == "checking") c.checking = n;
                else if (state == "verified") c.verified = n;
                else if (state == "rejected") c.rejected = n;
            }
            return c;
        });
    }

};

} // namespace

std::unique_ptr<Store> openPostgresStore(const std::string& url, int connections) {
    return std::make_unique<PostgresStore>(url, connections);
}

} // namespace server

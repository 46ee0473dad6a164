// The store in one SQLite file (WAL mode, so the board is read while a
// worker writes; several processes on one machine may share the file).

#include "server/schema.h"
#include "server/store.h"

#include <sqlite3.h>

#include <mutex>

namespace server {
namespace {

// A replay travels as a blob, every other text as text.
struct Blob {
    // Only borrowed: the string must live until bind() has returned. The wrapper is what picks the
    // blob overload over the text one.
    const std::string& bytes;
};

// One prepared statement for one execution: bind the parameters in the order of their question
// marks, then call run(), or step() for each row. There is no reset, so a new execution needs a
// new object. A temporary is finalized at the end of its full expression.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) fail("prepare");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(const std::string& text) {
        // SQLITE_TRANSIENT has SQLite copy the bytes during the call, so a temporary such as
        // checkGaveUp()'s result may be gone before the statement runs. SQLite numbers parameters
        // from 1, hence the increment before use.
        check(sqlite3_bind_text(stmt_, ++index_, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(const char* text) { return bind(std::string(text)); }
    Statement& bind(Blob blob) {
        check(sqlite3_bind_blob64(stmt_, ++index_, blob.bytes.data(), blob.bytes.size(), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(std::int64_t n) {
        check(sqlite3_bind_int64(stmt_, ++index_, n));
        return *this;
    }
    // Without this overload an int would convert equally well to int64_t and to double, and the
    // call would be ambiguous.
    Statement& bind(int n) { return bind(static_cast<std::int64_t>(n)); }
    Statement& bind(double x) {
        check(sqlite3_bind_double(stmt_, ++index_, x));
        return *this;
    }
    Statement& bindNull() {
        check(sqlite3_bind_null(stmt_, ++index_));
        return *this;
    }
    // True while a row is there.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail("step");
        return false;
    }
    void run() {
        while (step()) {
        }
    }
    // Reading through the blob call serves text and replays alike, and the explicit length keeps
    // zero bytes inside a replay. NULL comes back as an empty string, so a caller that must tell
    // them apart asks isNull() first.
    std::string text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    double real(int column) const { return sqlite3_column_double(stmt_, column); }
    bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

private:
    void check(int rc) {
        if (rc != SQLITE_OK) fail("bind");
    }
    // Busy, locked, I/O error and full disk become StoreUnavailable, which the worker waits out
    // and tries again; other errors are plain runtime_errors. The code and message belong to the
    // connection's latest call, so both are read before anything else uses db_.
    [[noreturn]] void fail(const char* what) {
        const int code = sqlite3_errcode(db_);
        const std::string message = std::string("sqlite ") + what + ": " + sqlite3_errmsg(db_);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_IOERR || code == SQLITE_FULL)
            throw StoreUnavailable(message);
        throw std::runtime_error(message);
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int index_ = 0;
};

// All threads share one connection, and each public method holds mutex_ from start to end. That
// mutex is not recursive, so the private helpers don't lock and public methods must not call each
// other. Where a Transaction is used it is declared after the lock, so it is rolled back, if need
// be, before the mutex is released.
class SqliteStore final : public Store {
public:
    explicit SqliteStore(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails; it carries the message
            // and must still be closed. It is null only when there was no memory for it, and
            // closing null does nothing.
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open the store " + path + ": " + message);
        }
        // A lock held by another process is waited for up to 10 seconds before SQLITE_BUSY comes
        // back.
        sqlite3_busy_timeout(db_, 10000);
        exec("PRAGMA journal_mode=WAL");
        // In WAL mode this syncs at checkpoints instead of at each commit: a power cut may lose
        // the latest commits but does not corrupt the file.
        exec("PRAGMA synchronous=NORMAL");
        exec("PRAGMA foreign_keys=ON");
    }
    ~SqliteStore() override { sqlite3_close(db_); }

    void migrate() override {
        std::lock_guard lock(mutex_);
        // The version is read under the write lock: of two processes starting together, the second
        // waits and then finds the work done. A failing statement undoes the whole upgrade.
        Transaction t(*this);
        exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        Statement current(db_, "SELECT COALESCE(MAX(version), 0) FROM schema_version");
        current.step();
        const std::int64_t have = current.integer(0);
        const auto steps = migrations(kSqlite);
        // The version in the store is also the index of the next migration: with 2 stored and 3
        // known, only steps[2] runs, and 3 is recorded. An empty table counts as 0 and runs them
        // all; a store newer than the program is left alone.
        for (std::size_t v = static_cast<std::size_t>(have); v < steps.size(); ++v) {
            for (const std::string& sql : steps[v]) exec(sql.c_str());
            Statement(db_, "INSERT INTO schema_version (version) VALUES (?)").bind(static_cast<std::int64_t>(v + 1)).run();
        }
        t.commit();
    }

    void createRun(const std::string& token, const std::string& day, std::int64_t issuedMs) override {
        std::lock_guard lock(mutex_);
        Statement(db_, "INSERT INTO runs (token, day, issued_ms) VALUES (?, ?, ?)").bind(token).bind(day).bind(issuedMs).run();
    }

    SubmitStatus submit(const std::string& token, const std::string& id, const std::string& name,
                        const std::string& replay, std::int64_t nowMs) override {
        std::lock_guard lock(mutex_);
        Transaction t(*this);
        Statement run(db_, "SELECT day, issued_ms, used FROM runs WHERE token = ?");
        run.bind(token);
        // Leaving without a commit rolls back, here with nothing written.
        if (!run.step()) return SubmitStatus::UnknownToken;
        const std::string day = run.text(0);
        const std::int64_t issued = run.integer(1);
        const bool used = run.integer(2) != 0;
        // Reading the flag, setting it and inserting the row share one transaction, so of two
        // submissions with the same token only one can see it unused.
        if (!used) Statement(db_, "UPDATE runs SET used = 1 WHERE token = ?").bind(token).run();
        Statement insert(db_, "INSERT INTO submissions (id, token, day, name, issued_ms, received_ms, replay, state, "
                              "reason) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(id).bind(token).bind(day).bind(name).bind(issued).bind(nowMs).bind(Blob{replay});
        insert.bind(used ? "rejected" : "queued").bind(used ? kRejectedTokenUsed : "").run();
        t.commit();
        return used ? SubmitStatus::TokenUsed : SubmitStatus::Accepted;
    }

    std::optional<Claim> claim(std::int64_t nowMs, std::int64_t leaseMs, int maxAttempts) override {
        std::lock_guard lock(mutex_);
        Transaction t(*this);
        // Spent submissions go first, because the SELECT below does not look at attempts and would
        // hand them out again. With maxAttempts 3, an expired lease at 2 attempts is claimed a
        // third time; at 3 it is rejected here.
        Statement(db_, "UPDATE submissions SET state = 'rejected', claim = NULL, lease_until = NULL, checked_ms = ?, "
                       "reason = ? WHERE state = 'checking' AND lease_until < ? AND attempts >= ?")
            .bind(nowMs).bind(checkGaveUp(maxAttempts)).bind(nowMs).bind(maxAttempts).run();
        Statement next(db_, "SELECT id, day, replay, issued_ms, received_ms, attempts FROM submissions "
                            "WHERE state = 'queued' OR (state = 'checking' AND lease_until < ?) "
                            "ORDER BY received_ms, id LIMIT 1");
        next.bind(nowMs);
        if (!next.step()) {
            // Committed even without a claim, or the rejections made above would be lost.
            t.commit();
            return std::nullopt;
        }
        // The fresh mark replaces that of an earlier worker whose lease ran out, so that worker's
        // finish() no longer matches the row.
        Claim c{next.text(0), claimMark(), next.text(1), next.text(2), next.integer(3), next.integer(4),
                static_cast<int>(next.integer(5)) + 1};
        Statement(db_, "UPDATE submissions SET state = 'checking', claim = ?, lease_until = ?, attempts = ? WHERE id = ?")
            .bind(c.claim).bind(nowMs + leaseMs).bind(c.attempts).bind(c.id).run();
        t.commit();
        return c;
    }

    bool finish(const Claim& c, const Verdict& v, std::int64_t nowMs) override {
        std::lock_guard lock(mutex_);
        // lease_until is not tested: a late verdict still counts as long as no other worker has
        // taken the submission and it has not been rejected meanwhile.
        Statement update(db_, "UPDATE submissions SET state = ?, score = ?, frames = ?, reason = ?, claim = NULL, "
                              "lease_until = NULL, checked_ms = ? WHERE id = ? AND claim = ? AND state = 'checking'");
        update.bind(v.verified ? "verified" : "rejected");
        // Both branches bind two parameters, so the ones after them keep their places.
        if (v.verified) update.bind(v.score).bind(v.frames);
        else update.bindNull().bindNull();
        update.bind(v.reason).bind(nowMs).bind(c.id).bind(c.claim).run();
        // The change count belongs to the shared connection, so it must be read before the mutex
        // is released.
        return sqlite3_changes(db_) == 1;
    }

    std::optional<Submission> submission(const std::string& id) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT id, day, name, state, score, frames, reason, received_ms FROM submissions WHERE id = ?");
        s.bind(id);
        if (!s.step()) return std::nullopt;
        Submission out{s.text(0), s.text(1), s.text(2), s.text(3), std::nullopt, std::nullopt, s.text(6), s.integer(7)};
        if (!s.isNull(4)) out.score = s.real(4);
        if (!s.isNull(5)) out.frames = static_cast<long>(s.integer(5));
        return out;
    }

    std::vector<BoardRow> board(const std::string& day, int limit) override {
        std::lock_guard lock(mutex_);
        // Equal scores go to the earlier submission, then by id, so the order is stable. Ranks are
        // row positions: a tie for first gets 1 and 2.
        Statement s(db_, "SELECT name, score, id FROM submissions WHERE day = ? AND state = 'verified' "
                         "ORDER BY score DESC, received_ms, id LIMIT ?");
        s.bind(day).bind(limit);
        std::vector<BoardRow> rows;
        while (s.step()) rows.push_back({static_cast<int>(rows.size()) + 1, s.text(0), s.real(1), s.text(2)});
        return rows;
    }

    std::optional<std::string> replay(const std::string& id) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT replay FROM submissions WHERE id = ?");
        s.bind(id);
        if (!s.step()) return std::nullopt;
        return s.text(0);
    }

    QueueCounts counts() override {
        std::lock_guard lock(mutex_);
        // A state without rows has no group, and its count stays 0.
        Statement s(db_, "SELECT state, COUNT(*) FROM submissions GROUP BY state");
        QueueCounts c;
        while (s.step()) {
            const std::string state = s.text(0);
            const long n = static_cast<long>(s.integer(1));
            if (state == "queued") c.queued = n;
            else if (state == "checking") c.checking = n;
            else if (state == "verified") c.verified = n;
            else if (state == "rejected") c.rejected = n;
        }
        return c;
    }

private:
    // BEGIN IMMEDIATE: the write lock from the start, so two processes
    // claiming at once take turns instead of failing at their first write.
    class Transaction {
    public:
        explicit Transaction(SqliteStore& store) : store_(store) { store_.exec("BEGIN IMMEDIATE"); }
        ~Transaction() {
            // Calls SQLite directly because exec() throws, and a throw from a destructor would end
            // the program.
            if (!done_) sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        void commit() {
            store_.exec("COMMIT");
            // Set only once COMMIT has succeeded; if it throws, the destructor still rolls back.
            done_ = true;
        }

    private:
        SqliteStore& store_;
        bool done_ = false;
    };

    void exec(const char* sql) { Statement(db_, sql).run(); }

    std::string claimMark() {
        Statement s(db_, "SELECT lower(hex(randomblob(12)))");
        s.step();
        return s.text(0);
    }

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

} // namespace

std::unique_ptr<Store> openSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }

} // namespace server

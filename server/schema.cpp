/*
 * Produces the SQL that builds the database schema, as an ordered list of steps with the column
 * types of the given dialect filled in. The SQL is written once with placeholders, and typed()
 * replaces them statement by statement.
 */
#include "server/schema.h"

namespace server {
namespace {

// If d.bigint is INTEGER, "issued_ms {BIGINT} NOT NULL" becomes "issued_ms INTEGER NOT NULL". The
// search restarts from the beginning after each replacement, so a type name must not contain its
// own placeholder.
std::string typed(std::string sql, const Dialect& d) {
    const std::pair<const char*, const char*> names[] = {{"{BYTES}", d.bytes}, {"{BIGINT}", d.bigint}, {"{REAL}", d.real}};
    for (const auto& [from, to] : names)
        for (std::size_t at; (at = sql.find(from)) != std::string::npos;) sql.replace(at, std::string(from).size(), to);
    return sql;
}

} // namespace

std::vector<std::vector<std::string>> migrations(const Dialect& d) {
    // The position in this list is the schema version: the first entry leads from 0 to 1. New
    // steps belong at the end, because a database that has recorded a version skips the entries
    // before it and would miss a change made there.
    const std::vector<std::vector<const char*>> plain{
        // 1: runs, submissions (the queue is their state), the indexes of the
        // queue and of the board.
        {"CREATE TABLE runs (token TEXT PRIMARY KEY, day TEXT NOT NULL, issued_ms {BIGINT} NOT NULL, "
         "used INTEGER NOT NULL DEFAULT 0)",
         "CREATE TABLE submissions (id TEXT PRIMARY KEY, token TEXT NOT NULL, day TEXT NOT NULL, name TEXT NOT NULL, "
         "issued_ms {BIGINT} NOT NULL, received_ms {BIGINT} NOT NULL, replay {BYTES} NOT NULL, state TEXT NOT NULL, "
         "score {REAL}, frames {BIGINT}, reason TEXT NOT NULL DEFAULT '', claim TEXT, lease_until {BIGINT}, "
         "attempts INTEGER NOT NULL DEFAULT 0, checked_ms {BIGINT})",
         "CREATE INDEX submissions_queue ON submissions (state, received_ms)",
         "CREATE INDEX submissions_board ON submissions (day, state, score DESC, received_ms)"},
    };
    std::vector<std::vector<std::string>> out;
    for (const auto& step : plain) {
        std::vector<std::string> statements;
        for (const char* sql : step) statements.push_back(typed(sql, d));
        out.push_back(std::move(statements));
    }
    return out;
}

} // namespace server

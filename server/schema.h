#pragma once
// The store's schema, one list of migrations for both backends: migration N
// brings a store from version N-1 to N. The SQL differs between them only in
// the names of types, filled in from a table for each.

#include <string>
#include <vector>

namespace server {

struct Dialect {
    const char* bytes;   // a replay's column
    const char* bigint;
    const char* real;
};

inline constexpr Dialect kSqlite{"BLOB", "INTEGER", "REAL"};
inline constexpr Dialect kPostgres{"BYTEA", "BIGINT", "DOUBLE PRECISION"};

// The statements of each migration, in order (index 0 is migration 1).
std::vector<std::vector<std::string>> migrations(const Dialect& dialect);

} // namespace server

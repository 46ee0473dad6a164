#pragma once
// The menu's rules are tables with one row per kind; this finds a kind's row.

#include "core/kind.h"

#include <array>

namespace menu {

// The row of `table` whose `kind` is `kind`, or nullptr.
template <class Row, std::size_t N>
constexpr const Row* rowOf(const std::array<Row, N>& table, core::Kind kind) {
    for (const Row& row : table)
        if (row.kind == kind) return &row;
    return nullptr;
}

} // namespace menu

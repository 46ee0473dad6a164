#pragma once
// The version of the game's rules as a replay sees them. Raise it with any
// change that makes the same seed and input give another dump: a replay
// recorded under other rules is refused rather than replayed to a wrong end.

namespace replay {

inline constexpr int kRulesVersion = 1;

} // namespace replay

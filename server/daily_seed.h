#pragma once
// The day's game on every server of a deployment alike: the seed is
// HMAC-SHA256(secret, "whirligo daily " + day), its first 8 bytes. The
// secret is a setting of the deployment (--secret-file), never built in and
// never written to a log: without it no one can compute tomorrow's seed and
// practise it offline.

#include "replay/daily_game.h"

#include <cstdint>
#include <string>

namespace server {

replay::DailyGame dailyGame(const std::string& secret, const std::string& day);

// Today's date in UTC, YYYY-MM-DD.
std::string utcDay(std::int64_t unixMs);

// `bytes` random bytes from the system, as lower-case hex (tokens, ids).
std::string randomHex(std::size_t bytes);

} // namespace server

#pragma once
// The HTTP/JSON interface (cpp-httplib): the day's game, runs, submissions,
// the board, replays, health and metrics. Every answer is JSON but a
// replay's (application/octet-stream) and the metrics' (Prometheus text).

#include "server/board_cache.h"
#include "server/metrics.h"
#include "server/store.h"
#include "server/worker.h"

#include <functional>
#include <optional>
#include <string>

namespace httplib {
class Server;
}

namespace server {

// Bodies above this are refused (413) before they are read whole.
inline constexpr std::size_t kMostBodyBytes = (16u << 20) + 4096;

struct ApiContext {
    Store& store;
    Metrics& metrics;
    WorkSignal& signal;
    std::string secret;
    std::optional<std::string> fixedDay; // --day: the day served instead of the clock's
    BoardCache& boards;
    std::function<std::int64_t()> clock = nowMs;
    std::string today() const;
};

void installRoutes(httplib::Server& http, ApiContext& context);

} // namespace server

/*
 * Turns the command line into a ServerOptions, or into a ServerOptionsError with the message to
 * show. The arguments are walked once from left to right over the struct's defaults, so an option
 * given twice keeps its last value, and the first fault ends the walk. Numbers go through one
 * template that checks syntax and range together. Paths, the host and the database URL are only
 * stored: nothing is opened or looked up here.
 */
#include "server/server_options.h"

#include "server/requests.h"

#include <charconv>

namespace server {

const char* const kServerUsage =
    "usage: whirligo-server [options]\n"
    "  --listen HOST:PORT     where to answer (default 127.0.0.1:8080; port 0: any free one)\n"
    "  --data-dir DIR         the SQLite store and the daily secret (default: the user's data folder)\n"
    "  --db postgresql://...  keep everything in PostgreSQL instead (many servers, one store)\n"
    "  --secret-file FILE     the deployment's daily secret (needed with --db; the same on every server)\n"
    "  --worker-only          check replays only: no HTTP\n"
    "  --workers N            checking threads in this process (default 1; 0 with the HTTP side: none)\n"
    "  --day YYYY-MM-DD       serve that day instead of the clock's (tests)\n"
    "  --site DIR             serve the browser build's page (build-web/site) from the same address\n"
    "  --no-realtime-check    accept games with more frames than the time since their token (tests)\n"
    "  --check-cpu-seconds N  CPU time of one check (default 30)\n"
    "  --check-memory-mb N    memory of one check (default 1024)\n"
    "  --max-frames N         the longest game checked (default 432000, four hours)\n"
    "  --lease-seconds N      how long a claim holds before another worker takes it (default: from the limits)\n"
    "  --db-connections N     PostgreSQL connections per process (default 16)\n"
    "  --http-threads N       threads answering requests (default 128)\n"
    "  --board-cache-ms N     serve a board's answer again for N ms (default 1000; 0: never)\n";

namespace {

// The whole text must be one number: for "12x" from_chars stops at the x, so `end` falls short and
// the parse fails. T is deduced from `out` and from both bounds, so the bounds need the field's
// exact type (1L for a long). A value out of range has already been written to `out` when this
// returns false; callers then drop the options altogether.
template <class T>
bool parse(const std::string& text, T& out, T least, T most) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && out >= least && out <= most;
}

} // namespace

std::variant<ServerOptions, ServerOptionsError> parseServerOptions(const std::vector<std::string>& args) {
    ServerOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Options without a value are handled before the check for one, so that they may stand
        // last. The walk goes on after --help, so a bad argument behind it is still an error.
        const bool flag = arg == "--worker-only" || arg == "--no-realtime-check" || arg == "--help" || arg == "-h";
        if (flag) {
            if (arg == "--worker-only") o.workerOnly = true;
            else if (arg == "--no-realtime-check") o.realTimeCheck = false;
            else o.help = true;
            continue;
        }
        if (i + 1 >= args.size()) return ServerOptionsError{arg + " needs a value"};
        const std::string& v = args[++i];
        auto bad = [&](const char* expected) { return ServerOptionsError{arg + ": expected " + expected + ", got " + v}; };
        if (arg == "--listen") {
            // The last colon splits host from port, so "::1:8080" gives host "::1" and port 8080.
            // A lone "8080" and ":8080" are both refused.
            const auto colon = v.rfind(':');
            if (colon == std::string::npos || colon == 0 || !parse(v.substr(colon + 1), o.port, 0, 65535))
                return bad("HOST:PORT");
            o.host = v.substr(0, colon);
        } else if (arg == "--site") {
            o.site = v;
        } else if (arg == "--data-dir") {
            o.dataDir = v;
        } else if (arg == "--db") {
            // With position 0, rfind can match only at the start, which makes it a prefix test.
            if (v.rfind("postgresql://", 0) != 0 && v.rfind("postgres://", 0) != 0) return bad("postgresql://...");
            o.db = v;
        } else if (arg == "--secret-file") {
            o.secretFile = v;
        } else if (arg == "--workers") {
            if (!parse(v, o.workers, 0, 256)) return bad("0 to 256");
        } else if (arg == "--http-threads") {
            if (!parse(v, o.httpThreads, 1, 4096)) return bad("1 to 4096");
        } else if (arg == "--day") {
            if (!isDay(v)) return bad("YYYY-MM-DD");
            o.day = v;
        } else if (arg == "--check-cpu-seconds") {
            if (!parse(v, o.limits.cpuSeconds, 1, 3600)) return bad("1 to 3600");
        } else if (arg == "--check-memory-mb") {
            // 16 is also the least runVerifyChild accepts. The top, 1048576 MB, becomes 2^40 bytes
            // when the child shifts it.
            if (!parse(v, o.limits.memoryMb, 16L, 1L << 20)) return bad("16 or more");
        } else if (arg == "--max-frames") {
            if (!parse(v, o.limits.maxFrames, 1L, 1L << 40)) return bad("a frame count");
        } else if (arg == "--lease-seconds") {
            if (!parse(v, o.leaseSeconds, 1, 86400)) return bad("1 to 86400");
        } else if (arg == "--board-cache-ms") {
            if (!parse(v, o.boardCacheMs, 0, 3600000)) return bad("0 to 3600000");
        } else if (arg == "--db-connections") {
            if (!parse(v, o.dbConnections, 1, 1000)) return bad("1 to 1000");
        } else {
            return ServerOptionsError{"unknown option " + arg};
        }
    }
    // Checked after the walk because the two options may come in either order.
    if (o.workerOnly && o.workers < 1) return ServerOptionsError{"--worker-only needs --workers 1 or more"};
    return o;
}

} // namespace server

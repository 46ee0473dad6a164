#pragma once
// The command line of whirligo-server (see the README: "The score server").

#include "server/sandbox_check.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080; // 0: any free port (printed)
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::string> db; // postgresql://...
    bool workerOnly = false;
    int workers = 1;      // checking threads in this process
    int httpThreads = 0;  // 0: enough for many keep-alive clients
    std::optional<std::string> day;
    std::optional<std::filesystem::path> site; // --site DIR: the page served beside the board
    std::optional<std::filesystem::path> secretFile;
    bool realTimeCheck = true;
    CheckLimits limits;
    int leaseSeconds = 0; // 0: from the limits
    int dbConnections = 16;
    int boardCacheMs = 1000; // how long a board's answer is served again
    bool help = false;
};

struct ServerOptionsError {
    std::string message;
};

std::variant<ServerOptions, ServerOptionsError> parseServerOptions(const std::vector<std::string>& args);

extern const char* const kServerUsage;

} // namespace server

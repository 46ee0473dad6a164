#include "bench/stock_step.h"

#include <cstdio>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {
namespace {

std::filesystem::path stockProgram() {
    std::error_code ignored;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
    return self.parent_path() / "whirligo_bench_stock";
}

// Runs `argv` (no shell) and returns what it printed, or nothing when it could
// not be started or did not exit with 0.
std::optional<std::string> runAndRead(const std::vector<std::string>& argv) {
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    if (spawned == 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

} // namespace

std::optional<StockStep> runStockStep(const BodySet& set, int frames, const std::filesystem::path& scratchDir,
                                      std::string& error) {
    const std::filesystem::path program = stockProgram();
    if (!std::filesystem::exists(program)) {
        error = "no " + program.string() + " (the packaged libbox2d was not found when building)";
        return std::nullopt;
    }
    const std::filesystem::path file = scratchDir / "bodies.txt";
    if (!saveBodySet(set, file)) {
        error = "cannot write " + file.string();
        return std::nullopt;
    }
    const auto text = runAndRead({program.string(), file.string(), std::to_string(frames)});
    if (!text) {
        error = program.string() + " failed";
        return std::nullopt;
    }
    std::map<std::string, double> values;
    std::istringstream lines(*text);
    std::string key;
    double value;
    while (lines >> key >> value) values[key] = value;
    if (!values.contains("median_ms") || !values.contains("bodies")) {
        error = program.string() + " printed no timings";
        return std::nullopt;
    }
    return StockStep{.bodies = static_cast<std::size_t>(values["bodies"]),
                     .medianMs = values["median_ms"],
                     .meanMs = values["mean_ms"],
                     .profiledStepMs = values["profiled_step_ms"]};
}

} // namespace bench

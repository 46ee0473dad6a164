/*
 * Runs a helper program as a child process and talks to it in text lines over two pipes. The
 * constructor saves the bodies, starts the child and waits for its greeting; each step then sends
 * one request and blocks for one reply, a time in seconds. Finishing closes the child's input,
 * reads its closing figures and collects its exit status. The first error is kept and stops
 * further steps.
 */
#include "bench/stock_step.h"

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {
namespace {

// Resolves this process's own executable through /proc, so the helper is found whatever the
// working directory is.
std::filesystem::path stockProgram() {
    std::error_code ignored;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
    return self.parent_path() / "whirligo_bench_stock";
}

// A write to a pipe may take only part of the text, so it repeats from where the last one stopped.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

StockStepper::StockStepper(const BodySet& set, const std::filesystem::path& scratchDir) {
    const std::filesystem::path program = stockProgram();
    if (!std::filesystem::exists(program)) {
        error_ = "no " + program.string() + " (the packaged libbox2d was not found when building)";
        return;
    }
    const std::filesystem::path file = scratchDir / "bodies.txt";
    if (!saveBodySet(set, file)) {
        error_ = "cannot write " + file.string();
        return;
    }
    // A child that dies must not take the benchmark with it.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (::pipe(in) != 0) {
        error_ = "no pipe";
        return;
    }
    if (::pipe(out) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        error_ = "no pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // These run in the child after both dup2 actions. If it kept in[1], it would hold its own
    // input open and never see the end of it.
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    const std::string path = program.string(), bodies = file.string();
    std::vector<char*> args{const_cast<char*>(path.c_str()), const_cast<char*>(bodies.c_str()), nullptr};
    const int spawned = posix_spawn(&pid_, path.c_str(), &actions, nullptr, args.data(), environ);
    // The parent now closes the child's two ends; with out[1] still open here, reads would not
    // report the end when the child exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    if (spawned != 0) {
        // After a failed spawn the pid is unspecified; 0 keeps running() and finish() from
        // treating it as a child.
        pid_ = 0;
        error_ = "cannot start " + path;
        return;
    }
    std::string ready;
    if (!readLine(ready) || ready.rfind("ready", 0) != 0) fail(path + " did not load " + bodies);
}

StockStepper::~StockStepper() { finish(); }

void StockStepper::fail(const std::string& why) {
    if (error_.empty()) error_ = why;
}

// One read may bring half a line or several, so the rest waits in pending_. From "0.01\n0.0" it
// returns "0.01" and keeps "0.0" for the next call.
bool StockStepper::readLine(std::string& line) {
    for (;;) {
        if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
            line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return true;
        }
        char buffer[256];
        const ssize_t n = ::read(fromChild_, buffer, sizeof buffer);
        if (n <= 0) return false;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

bool StockStepper::step() {
    if (!running()) return false;
    std::string line;
    if (!writeAll(toChild_, "step\n") || !readLine(line)) {
        fail("whirligo_bench_stock stopped");
        return false;
    }
    char* end = nullptr;
    const double seconds = std::strtod(line.c_str(), &end);
    if (end == line.c_str()) {
        fail("whirligo_bench_stock printed " + line);
        return false;
    }
    steps_.samples.push_back(seconds);
    return true;
}

// Output is drained before waitpid, since a child blocked on a full pipe would never exit.
// Clearing pid_ makes a second call, such as the destructor's, return the same result without
// waiting again.
bool StockStepper::finish() {
    if (pid_ <= 0) return error_.empty();
    if (toChild_ >= 0) ::close(toChild_);
    toChild_ = -1;
    std::string line;
    while (readLine(line)) {
        std::istringstream words(line);
        std::string key;
        double value = 0;
        if (!(words >> key >> value)) continue;
        if (key == "bodies") bodies_ = static_cast<std::size_t>(value);
        if (key == "profiled_step_ms") profiledStepMs_ = value;
    }
    ::close(fromChild_);
    fromChild_ = -1;
    int status = 0;
    const bool exited = ::waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    pid_ = 0;
    if (!exited) fail("whirligo_bench_stock failed");
    return error_.empty();
}

} // namespace bench

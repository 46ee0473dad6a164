/*
 * Runs a replay check in a child process and turns whatever happens to that child into a
 * CheckResult. The replay goes out through one pipe while the verdict comes back through another,
 * both driven by a single poll loop with a deadline. After the loop the child is reaped, and its
 * exit status is judged before its output is parsed.
 */
#include "server/sandbox_check.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace server {
namespace {

constexpr std::size_t kMostVerdictBytes = 1 << 16;

// Owns one descriptor. close() resets it to -1, so closing early and again in the destructor does
// no harm, and -1 also tells the poll loop that this end is finished.
struct Fd {
    int fd = -1;
    ~Fd() { close(); }
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

void makePipe(Fd& read, Fd& write) {
    int fds[2];
    // Close-on-exec keeps the original pipe ends out of the child. Were it to inherit the write
    // end of its own stdin, it would never see the end of the replay. The copies that dup2 places
    // on 0 and 1 do not carry the flag.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    read.fd = fds[0];
    write.fd = fds[1];
}

std::string reasonOfDeath(int status, const CheckLimits& limits, bool timedOut) {
    // Tested first because the parent ends a late child with SIGKILL, which would otherwise be
    // reported as CPU time used up. With the default of 30 CPU seconds the allowance is 30 * 2 +
    // 10 = 70 s.
    if (timedOut) return "its check took longer than " + std::to_string(limits.wallSeconds()) + " s";
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        // The kernel sends SIGXCPU at the soft CPU limit and SIGKILL at the hard one.
        if (sig == SIGXCPU || sig == SIGKILL)
            return "its check ran out of CPU time (" + std::to_string(limits.cpuSeconds) + " s)";
        if (sig == SIGSEGV || sig == SIGABRT || sig == SIGBUS)
            return "its check failed (signal " + std::to_string(sig) + "; " + std::to_string(limits.memoryMb) +
                   " MB of memory at most)";
        return "its check was stopped by signal " + std::to_string(sig);
    }
    return "its check failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
}

} // namespace

CheckResult checkInChild(const std::string& program, const std::string& replayBytes, const replay::DailyGame& daily,
                         const CheckLimits& limits) {
    Fd inRead, inWrite, outRead, outWrite;
    makePipe(inRead, inWrite);
    makePipe(outRead, outWrite);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inRead.fd, 0);
    posix_spawn_file_actions_adddup2(&actions, outWrite.fd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args{program, "--verify", "--day", daily.date, "--seed", std::to_string(daily.seed),
                                  "--max-frames", std::to_string(limits.maxFrames), "--cpu-seconds",
                                  std::to_string(limits.cpuSeconds), "--memory-mb", std::to_string(limits.memoryMb)};
    // These pointers refer into the strings of args, which must stay alive and unchanged until
    // posix_spawn returns; envp relies on environment in the same way.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer maps terabytes of shadow, which no address-space
    // limit admits: in such a build the sanitizer keeps a limit on the
    // resident size instead (an allocation beyond it aborts the child).
    std::string asan = "ASAN_OPTIONS=";
    for (auto it = environment.begin(); it != environment.end(); ++it)
        if (it->rfind(asan, 0) == 0) {
            // Options already set by the user are kept, with the ones needed here appended after a
            // colon; the old entry is erased so that the variable does not appear twice.
            asan = *it + ":";
            environment.erase(it);
            break;
        }
    environment.push_back(asan + "allocator_may_return_null=1:abort_on_error=1:soft_rss_limit_mb=" +
                          std::to_string(limits.memoryMb));
#endif
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself instead of setting errno.
    if (spawned != 0) throw std::runtime_error("cannot start the check " + program + ": " + std::strerror(spawned));
    // The parent must drop its copies of the child's ends: while it held outWrite open, reading
    // outRead would never reach end of file.
    inRead.close();
    outWrite.close();
    // A blocking write could stall on a full pipe while the child is itself stuck writing its
    // output; the deadline would then not be looked at either.
    fcntl(inWrite.fd, F_SETFL, O_NONBLOCK);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.wallSeconds());
    std::size_t sent = 0;
    std::string verdict;
    bool timedOut = false, tooLong = false;
    // With nothing to send, closing at once gives the child its end of file.
    if (replayBytes.empty()) inWrite.close();
    while (outRead.fd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd fds[2] = {{outRead.fd, POLLIN, 0}, {inWrite.fd, POLLOUT, 0}};
        // Once stdin is closed the second entry is left out. The wait is capped at one second and
        // at the time left.
        const int n = poll(fds, inWrite.fd >= 0 ? 2 : 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (n < 0 && errno != EINTR) break;
        if (inWrite.fd >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t w = write(inWrite.fd, replayBytes.data() + sent, replayBytes.size() - sent);
            if (w > 0) sent += static_cast<std::size_t>(w);
            if (w < 0 && errno != EAGAIN && errno != EINTR) inWrite.close(); // the child stopped reading
            // Closing after the last byte tells the child that the replay is complete.
            if (sent == replayBytes.size()) inWrite.close();
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char chunk[4096];
            const ssize_t r = read(outRead.fd, chunk, sizeof chunk);
            if (r > 0) {
                verdict.append(chunk, static_cast<std::size_t>(r));
                // Checked after each chunk of up to 4096 bytes, so the buffer stays within 65536 +
                // 4096 bytes however much the child writes.
                if (verdict.size() > kMostVerdictBytes) {
                    tooLong = true;
                    break;
                }
            } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
                // End of file or a real read error closes the descriptor, which ends the loop.
                outRead.close();
            }
        }
    }
    // Must precede waitpid, which would otherwise wait for a child that may still be running.
    if (timedOut || tooLong) kill(pid, SIGKILL);
    inWrite.close();
    outRead.close();
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    CheckResult result;
    if (timedOut || tooLong || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // tooLong goes first, since that child also died of the parent's SIGKILL and would be
        // described as out of CPU time.
        result.reason = tooLong ? "its check wrote too much" : reasonOfDeath(status, limits, timedOut);
        return result;
    }
    // With exceptions switched off, malformed text gives a discarded value, handled below like any
    // other missing verdict.
    const auto json = nlohmann::json::parse(verdict, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("verified") || !json["verified"].is_boolean()) {
        result.reason = "its check gave no verdict";
        return result;
    }
    result.verified = json["verified"].get<bool>();
    if (result.verified) {
        result.score = json.value("score", 0.0);
        result.frames = json.value("frames", 0L);
    } else {
        result.reason = json.value("reason", std::string("rejected"));
    }
    return result;
}

} // namespace server

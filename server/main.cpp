// whirligo-server: the daily board. Answers HTTP, keeps the store, and
// checks every replay by playing it again in a child process of its own.

#include "app/assets_dir.h"
#include "platform/data_folder.h"
#include "platform/file_read.h"
#include "server/api.h"
#include "server/daily_seed.h"
#include "server/sandbox_check.h"
#include "server/server_options.h"
#include "server/site.h"
#include "server/store.h"
#include "server/worker.h"

#include <httplib.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using namespace server;

// The folder given in the options wins, then XDG_DATA_HOME, then HOME, then a folder under the
// current directory. A variable that is set but empty counts as unset. The folder is created if
// need be, so callers can open files in it at once.
fs::path dataFolder(const ServerOptions& o) {
    fs::path dir;
    if (o.dataDir) dir = *o.dataDir;
    else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) dir = fs::path(xdg) / "whirligo-server";
    else if (const char* home = std::getenv("HOME"); home && *home) dir = fs::path(home) / ".local/share/whirligo-server";
    else dir = "whirligo-server";
    fs::create_directories(dir);
    return dir;
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// The deployment's secret: --secret-file, else (one machine, SQLite) one made
// once in the data folder, readable by its owner only.
std::string dailySecret(const ServerOptions& o, const fs::path& data) {
    // kMost caps what is read from the file; kLeast is checked after trimming, so trailing blanks
    // and line ends do not count towards it.
    constexpr std::size_t kLeast = 16, kMost = 4096;
    fs::path file;
    if (o.secretFile) {
        file = *o.secretFile;
    } else {
        if (o.db)
            throw std::runtime_error("--db needs --secret-file FILE: every server of a deployment must derive the "
                                     "same daily seed");
        file = data / "daily-secret";
        // O_EXCL makes the open fail when the file is already there, so a restart keeps its secret
        // and with it the day's seed. Any other failure to create the file is left to the read
        // below, which reports it.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // 32 bytes give 64 hex digits; the line end is taken off again by trimmed. The fsync
            // puts the secret on disk before a seed is derived from it.
            const std::string made = randomHex(32) + "\n";
            const bool ok = ::write(fd, made.data(), made.size()) == static_cast<ssize_t>(made.size()) && ::fsync(fd) == 0;
            ::close(fd);
            if (!ok) throw std::runtime_error("cannot write " + file.string());
        }
    }
    // A given file and a made one both come through here, so they meet the same limits.
    const platform::FileRead read = platform::readRegularFile(file, kMost);
    if (read.status != platform::FileRead::Status::Ok)
        throw std::runtime_error("cannot read the daily secret " + file.string() +
                                 (read.why.empty() ? std::string() : ": " + read.why));
    std::string secret = trimmed(read.content);
    if (secret.size() < kLeast)
        throw std::runtime_error("the daily secret in " + file.string() + " is shorter than 16 characters");
    return secret;
}

std::unique_ptr<Store> openStore(const ServerOptions& o, const fs::path& data) {
    std::unique_ptr<Store> store = o.db ? openPostgresStore(*o.db, o.dbConnections)
                                        : openSqliteStore((data / "board.sqlite3").string());
    // A database that is starting up is waited for a while.
    for (int attempt = 0;; ++attempt) {
        try {
            store->migrate();
            return store;
        } catch (const StoreUnavailable& e) {
            if (attempt >= 60) throw;
            std::cerr << "whirligo-server: " << e.what() << " (waiting)\n";
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
}

int serve(const ServerOptions& o) {
    // SIGINT and SIGTERM end the server; one thread waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before any thread starts, because new threads inherit the mask. A thread with these
    // signals unblocked could take one and end the process by default, and sigwait would not see
    // it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of ending the
    // server.
    std::signal(SIGPIPE, SIG_IGN);

    // The checks that throw stand before the first thread is started: leaving this function with a
    // thread still joinable would end the program through std::terminate.
    if (o.site && !fs::is_directory(*o.site)) throw std::runtime_error("--site: " + o.site->string() + " is not a folder");
    const fs::path data = dataFolder(o);
    const std::string secret = dailySecret(o, data);
    auto store = openStore(o, data);
    Metrics metrics;
    WorkSignal signal;
    std::error_code ec;
    // The path of the running program, handed to the workers for their checks; main takes the
    // --verify call before it parses any options.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) throw std::runtime_error("cannot find this program (/proc/self/exe) to run its checks");
    WorkerSettings settings{self.string(), secret, o.limits, o.leaseSeconds * 1000L, 3, o.realTimeCheck};

    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int i = 0; i < o.workers; ++i)
        workers.emplace_back([&] { runWorker(*store, metrics, signal, settings, stop); });

    httplib::Server http;
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        // Set before the notify, so that a worker woken by it finds stop already true. http.stop
        // then makes listen_after_bind return below.
        stop = true;
        signal.notify();
        http.stop();
    });

    int status = 0;
    if (o.workerOnly) {
        std::cout << "whirligo-server: " << o.workers << " worker(s) checking" << std::endl;
        for (std::thread& w : workers) w.join();
        // Joined threads cannot be joined again; clearing the list leaves the loop at the end
        // nothing to do.
        workers.clear();
    } else {
        // The cache and the context live in this block, and the routes refer to them. That holds
        // because requests are served only inside listen_after_bind, which returns before the
        // block ends.
        BoardCache boards{std::chrono::milliseconds(o.boardCacheMs)};
        ApiContext context{*store, metrics, signal, secret, o.day, boards};
        const int threads = o.httpThreads > 0 ? o.httpThreads : 128;
        // The server takes ownership of the pool returned here and deletes it. An httpThreads of 0
        // means 128 threads.
        http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
        http.set_keep_alive_max_count(1000000);
        http.set_tcp_nodelay(true); // else each answer waits on the client's delayed ACK (some 40 ms)
        http.set_read_timeout(10);
        http.set_write_timeout(10);
        installRoutes(http, context);
        const bool siteServed = !o.site || installSite(http, *o.site);
        if (!siteServed) std::cerr << "whirligo-server: --site: cannot serve " << o.site->string() << "\n";
        // -1 stands for failure. Port 0 lets the system choose a free port, and the line printed
        // below then shows the chosen one, not 0.
        const int port = !siteServed ? -1
                         : o.port == 0 ? http.bind_to_any_port(o.host)
                                       : (http.bind_to_port(o.host, o.port) ? o.port : -1);
        if (port < 0) {
            if (siteServed) std::cerr << "whirligo-server: cannot listen on " << o.host << ":" << o.port << "\n";
            status = 1;
        } else {
            std::cout << "whirligo-server: listening on " << o.host << ":" << port << std::endl;
            // A false return after a requested stop still counts as a normal end.
            if (!http.listen_after_bind()) status = stop ? 0 : 1;
        }
    }
    stop = true;
    signal.notify();
    // If the bind failed, for example, no signal has come and the stopper still sits in sigwait,
    // so the join below would hang. SIGTERM is blocked in this process, so it only wakes the
    // stopper; if that has already gone, the signal stays pending.
    if (!o.workerOnly || status != 0) kill(getpid(), SIGTERM); // wakes the stopper if nothing else did
    stopper.join();
    // The workers use the store, metrics, signal and settings by reference, so they must end
    // before those locals are destroyed.
    for (std::thread& w : workers) w.join();
    return status;
}

} // namespace

// Exit status 2 means bad options and 1 a failure while starting or serving. The usage text goes
// to the error stream after a mistake, but to standard output when help was asked for.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--verify") return runVerifyChild({args.begin() + 1, args.end()}, app::assetsDirectory());
    auto parsed = parseServerOptions(args);
    if (auto* error = std::get_if<ServerOptionsError>(&parsed)) {
        std::cerr << "whirligo-server: " << error->message << "\n" << kServerUsage;
        return 2;
    }
    const ServerOptions& options = std::get<ServerOptions>(parsed);
    if (options.help) {
        std::cout << kServerUsage;
        return 0;
    }
    try {
        return serve(options);
    } catch (const std::exception& e) {
        std::cerr << "whirligo-server: " << e.what() << "\n";
        return 1;
    }
}

// The check's child process (whirligo-server --verify): limits itself first,
// then reads the replay on stdin, plays it headless and prints its verdict.

#include "app/assets_dir.h"
#include "server/sandbox_check.h"
#include "replay/play_replay.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <iostream>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

namespace server {
namespace {

// If a limit can't be set, the process ends at once without a verdict, so no replay is read unless
// the limits requested here are in place.
void limit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit r{soft, hard};
    if (setrlimit(resource, &r) != 0) {
        std::cerr << "whirligo-server --verify: cannot set a limit\n";
        std::_Exit(70);
    }
}

template <class T>
bool number(const std::string& text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

// The exit status says whether a verdict was written, not which one: a rejection also returns 0.
// The flush comes first so that a failed write shows in the stream's state.
int verdict(const nlohmann::json& j) {
    std::cout << j.dump() << "\n" << std::flush;
    return std::cout ? 0 : 1;
}

int reject(const std::string& reason) { return verdict({{"verified", false}, {"reason", reason}}); }

} // namespace

int runVerifyChild(const std::vector<std::string>& args) {
    std::string day;
    std::uint64_t seed = 0;
    long maxFrames = 0, cpuSeconds = 0, memoryMb = 0;
    bool ok = args.size() == 10;
    // Five pairs in any order; the first bad key or number stops the loop.
    for (std::size_t i = 0; ok && i + 1 < args.size(); i += 2) {
        const std::string& key = args[i];
        const std::string& value = args[i + 1];
        if (key == "--day") day = value;
        else if (key == "--seed") ok = number(value, seed);
        else if (key == "--max-frames") ok = number(value, maxFrames);
        else if (key == "--cpu-seconds") ok = number(value, cpuSeconds);
        else if (key == "--memory-mb") ok = number(value, memoryMb);
        else ok = false;
    }
    // The three limits start at 0, so one that was left out, say because --day was given twice,
    // fails here.
    if (!ok || cpuSeconds < 1 || memoryMb < 16 || maxFrames < 1) {
        std::cerr << "whirligo-server: --verify --day D --seed S --max-frames N --cpu-seconds C --memory-mb M\n";
        return 2;
    }
    // The limits come before the first byte of the replay is read.
    limit(RLIMIT_CPU, static_cast<rlim_t>(cpuSeconds), static_cast<rlim_t>(cpuSeconds + 1));
#if !defined(__SANITIZE_ADDRESS__) // (there, the allocator's own limit: see checkInChild)
    // Megabytes to bytes: 1024 becomes 1073741824. An allocation beyond this fails, and the
    // bad_alloc handler below turns that into a rejection.
    limit(RLIMIT_AS, static_cast<rlim_t>(memoryMb) << 20, static_cast<rlim_t>(memoryMb) << 20);
#endif
    limit(RLIMIT_FSIZE, 1 << 20, 1 << 20); // the temporary settings file
    // Going over the CPU limit raises SIGXCPU, which would dump core by default.
    limit(RLIMIT_CORE, 0, 0);

    try {
        std::string bytes;
        char chunk[1 << 16];
        // A read of 0 is the end of the input. The size is checked after each chunk, so `bytes`
        // passes the maximum by at most one chunk of 65536 bytes.
        for (ssize_t n; (n = read(0, chunk, sizeof chunk)) != 0;) {
            if (n < 0) {
                if (errno == EINTR) continue;
                return reject("its replay could not be read");
            }
            bytes.append(chunk, static_cast<std::size_t>(n));
            if (bytes.size() > replay::kMaxFileBytes) return reject("its replay is too large");
        }
        auto decoded = replay::decodeReplay(bytes);
        if (auto* error = std::get_if<replay::ReplayError>(&decoded)) return reject("malformed: " + error->message);
        const replay::Replay& r = std::get<replay::Replay>(decoded);
        // The replay is compared with the day and seed from the command line and the default
        // settings before any of it is played.
        const replay::DailyGame daily{day, seed, replay::defaultDailySettings()};
        if (const auto why = replay::notTheDailyGame(r, daily)) return reject(*why);
        const auto result = replay::playReplay(r, {.assetsDir = app::assetsDirectory(), .stopAtEnd = true, .maxFrames = maxFrames});
        // Two ways to have no end: with maxFrames 432000, a replay of 500000 frames gets the first
        // reason, one that stops after 900 frames the second.
        if (!result.end) {
            if (r.frames > maxFrames)
                return reject("the game does not end within the check's " + std::to_string(maxFrames) + " frames");
            return reject("the replay does not end the game (" + std::to_string(result.framesRun) + " frames played)");
        }
        return verdict({{"verified", true}, {"score", result.end->score}, {"frames", result.end->frame}});
    } catch (const std::bad_alloc&) {
        // Must stand before the std::exception handler, which would catch bad_alloc too.
        return reject("its check ran out of memory (" + std::to_string(memoryMb) + " MB)");
    } catch (const std::exception& e) {
        return reject(std::string("its check failed: ") + e.what());
    }
}

} // namespace server

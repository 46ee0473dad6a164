#pragma once
// The bare step of the packaged Box2D, from whirligo_bench: the bodies are
// saved and whirligo_bench_stock (found next to this program) loads them, then
// takes one frame each time it is asked. So the stock step runs frame by frame
// between the benchmark's own, under the same load, however the machine's load
// drifts during the run.

#include "bench/body_set.h"
#include "bench/series.h"

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace bench {

class StockStepper {
public:
    // Starts the program on `set`; error() says why when it could not.
    StockStepper(const BodySet& set, const std::filesystem::path& scratchDir);
    ~StockStepper();
    StockStepper(const StockStepper&) = delete;
    StockStepper& operator=(const StockStepper&) = delete;

    bool running() const { return pid_ > 0 && error_.empty(); }
    const std::string& error() const { return error_; }

    // One frame of the stock step, timed by the program itself; its seconds
    // go into steps(). False (and error() set) when the program failed.
    bool step();
    const Series& steps() const { return steps_; }
    // Ends the program; then bodies() and profiledStepMs() (Box2D's own
    // timing of its last update) hold what it reported.
    bool finish();
    std::size_t bodies() const { return bodies_; }
    double profiledStepMs() const { return profiledStepMs_; }

private:
    bool readLine(std::string& line);
    void fail(const std::string& why);

    pid_t pid_ = 0;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string pending_; // read but not yet taken as lines
    std::string error_;
    Series steps_{"bare step, packaged Box2D, same bodies"};
    std::size_t bodies_ = 0;
    double profiledStepMs_ = 0;
};

} // namespace bench

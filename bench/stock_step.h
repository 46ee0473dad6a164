#pragma once
// The bare step of the packaged Box2D, from whirligo_bench: saves the bodies
// and runs whirligo_bench_stock (found next to this program) on them.

#include "bench/body_set.h"

#include <filesystem>
#include <optional>
#include <string>

namespace bench {

struct StockStep {
    std::size_t bodies = 0;
    double medianMs = 0;
    double meanMs = 0;
    double profiledStepMs = 0; // Box2D's own timing of its last update
};

// `frames` frames of the stock bare step on `set`; nothing, with the reason in
// `error`, when the program is missing or fails.
std::optional<StockStep> runStockStep(const BodySet& set, int frames, const std::filesystem::path& scratchDir,
                                      std::string& error);

} // namespace bench

// whirligo: the game in a window, or its simulator without one.

#include "app/options.h"
#include "app/session.h"

#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = app::parseOptions(args);
    // A bad command line exits with 2, an exception during the run with 1; otherwise the exit code
    // is the run's own.
    if (auto* error = std::get_if<app::OptionsError>(&parsed)) {
        std::cerr << "whirligo: " << error->message << "\n" << app::kUsage;
        return 2;
    }
    const app::Options& options = std::get<app::Options>(parsed);
    if (options.help) {
        std::cout << app::kUsage;
        return 0;
    }
    try {
        // Tested before headless: parseOptions() returns early for --submit, so the later rules,
        // such as --headless needing --frames, were not applied.
        if (options.submit) return app::runSubmit(options);
        return options.headless ? app::runHeadless(options) : app::runWindowed(options);
    } catch (const std::exception& e) {
        std::cerr << "whirligo: " << e.what() << "\n";
        return 1;
    }
}

#include "app/session.h"

#include <iostream>

namespace app {

int runWindowed(const Options&) {
    std::cerr << "whirligo: the window is not available in this build; use --headless\n";
    return 1;
}

} // namespace app

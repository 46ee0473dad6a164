#pragma once
// The game's program run as a player's shell would run it, for the tests of
// its command line and its files.

#include <string>

namespace test {

struct ProgramRun {
    int status = 0;
    std::string output; // stdout and stderr
};

// Runs the program with `args` (through the shell, after `prefix`); a run
// that hangs is ended after a minute and fails.
ProgramRun runProgram(const std::string& args, const std::string& prefix = "");

} // namespace test

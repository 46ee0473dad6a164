/*
 * Runs the binary through the shell and collects its exit status and output.
 */
#include "tests/support/program_run.h"

#include "tests/support/headless_game.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

namespace test {

ProgramRun runProgram(const std::string& args, const std::string& prefix) {
    TempDir out;
    const auto log = out.path() / "log.txt";
    const std::string command =
        prefix + "timeout -s KILL 60 " + std::string(WHIRLIGO_BINARY) + " " + args + " >" + log.string() + " 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // -1 marks a shell that did not exit normally; text holds the log before the folder goes.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

} // namespace test

/*
 * Reads one replay file, submits it to a board under a player's name, prints the outcome on stdout
 * and turns it into the exit status. A file that cannot be read ends the run before anything is
 * sent.
 */
#include "app/board_client.h"
#include "app/session.h"
#include "platform/file_read.h"
#include "replay/replay_file.h"

#include <iostream>

namespace app {

// options.submit, options.board and options.name must all hold values before the call.
int runSubmit(const Options& options) {
    constexpr int kWaitSeconds = 120;
    const platform::FileRead file = platform::readRegularFile(*options.submit, replay::kMaxFileBytes);
    if (file.status != platform::FileRead::Status::Ok) {
        std::cerr << "whirligo: cannot read replay " << options.submit->string() << ": "
                  << (file.status == platform::FileRead::Status::Missing ? std::string("no such file") : file.why)
                  << "\n";
        return 2;
    }
    auto sent = submitReplay(*options.board, file.content, *options.name, kWaitSeconds);
    if (auto* error = std::get_if<ClientError>(&sent)) {
        std::cerr << "whirligo: " << *options.board << ": " << error->message << "\n";
        return 1;
    }
    const SubmissionOutcome& outcome = std::get<SubmissionOutcome>(sent);
    std::cout << "submission " << outcome.id << ": " << outcome.state;
    if (outcome.score) std::cout << ", score " << exactNumber(*outcome.score);
    if (!outcome.reason.empty()) std::cout << ": " << outcome.reason;
    std::cout << "\n";
    if (outcome.state == "verified") return 0;
    // A state other than "verified" or "rejected" gives 4, so an unfamiliar one never passes for
    // success.
    return outcome.state == "rejected" ? 3 : 4;
}

} // namespace app

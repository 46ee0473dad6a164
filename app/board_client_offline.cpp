// The board client of a build without an HTTP client (the browser's, whose
// page will reach the board through its own fetch): every call says so.

#include "app/board_client.h"

namespace app {
namespace {

const ClientError kOffline{"this build has no HTTP client (the score server is reached from the desktop program)"};

} // namespace

std::variant<replay::DailyGame, ClientError> fetchDaily(const std::string&) { return kOffline; }

std::variant<SubmissionOutcome, ClientError> submitReplay(const std::string&, const std::string&, const std::string&, int) {
    return kOffline;
}

} // namespace app

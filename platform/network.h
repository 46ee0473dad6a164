#pragma once
// The one way the game reaches the network: requests to the daily board,
// answered later. send() returns at once; the answer is picked up by take()
// in a later frame (a worker thread on the desktop, the page's fetch in a
// browser), so no frame ever waits on the network. The program makes one
// only when a board address is set.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct HttpRequest {
    std::string method = "GET"; // GET or POST
    std::string path;           // from the board's address on: "/v1/daily"
    std::string body;
    std::string contentType = "application/json";
};

struct HttpAnswer {
    int status = 0;    // the HTTP status; 0 when no answer came
    std::string body;  // the answer's body (at most kMostAnswerBytes)
    std::string error; // why no answer came, when status is 0
    bool ok() const { return status / 100 == 2; }
};

class Network {
public:
    // A board's answers (a replay, a top ten) are well under this.
    static constexpr std::size_t kMostAnswerBytes = 17u << 20;

    virtual ~Network() = default;
    // Starts the request; the ticket names its answer.
    virtual std::uint64_t send(HttpRequest request) = 0;
    // The answer once it has come (handed out once), else nothing.
    virtual std::optional<HttpAnswer> take(std::uint64_t ticket) = 0;
};

} // namespace platform

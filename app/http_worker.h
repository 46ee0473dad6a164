#pragma once
// The desktop's network (platform::Network): one worker thread that sends the
// requests in order with cpp-httplib's client, to the board's address only,
// and keeps each answer until the game takes it.

#include "platform/network.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Client;
}

namespace app {

class HttpWorker final : public platform::Network {
public:
    // `boardUrl` is "http://HOST:PORT" (a path after it is ignored).
    explicit HttpWorker(std::string boardUrl);
    // Cuts the request in flight short and waits for the worker.
    ~HttpWorker() override;
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    std::uint64_t send(platform::HttpRequest request) override;
    std::optional<platform::HttpAnswer> take(std::uint64_t ticket) override;

private:
    void run();

    std::string url_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<std::uint64_t, platform::HttpRequest>> queue_;
    std::map<std::uint64_t, platform::HttpAnswer> answers_;
    std::uint64_t nextTicket_ = 1;
    bool stop_ = false;
    httplib::Client* client_ = nullptr; // the worker's, for the destructor to cut its request short
    std::thread thread_; // last: started once the rest is ready
};

} // namespace app

/*
 * Carries out HTTP requests on one worker thread so that the caller does not wait for the network.
 * send() queues a request under a new ticket and wakes run(), which performs the requests one at a
 * time and files each answer under its ticket for take(). The mutex guards the queue, the answers,
 * the ticket counter, the stop flag and the client pointer. The destructor sets the flag,
 * interrupts the client and joins the thread.
 */
#include "app/http_worker.h"

#include <httplib.h>

namespace app {
namespace {

constexpr int kConnectSeconds = 3;
constexpr int kReadSeconds = 15;

// "http://HOST:PORT/anything" -> "http://HOST:PORT": requests carry their own paths.
std::string origin(const std::string& url) {
    const auto scheme = url.find("://");
    const auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? url : url.substr(0, slash);
}

// cpp-httplib's names of its errors, in the player's words.
std::string trouble(httplib::Error error) {
    switch (error) {
    case httplib::Error::Connection: return "cannot reach the board";
    case httplib::Error::ConnectionTimeout: return "the board did not answer in time";
    case httplib::Error::Read:
    case httplib::Error::Write: return "the connection to the board broke";
    default: return httplib::to_string(error);
    }
}

platform::HttpAnswer perform(httplib::Client& client, const platform::HttpRequest& request) {
    platform::HttpAnswer answer;
    if (!client.is_valid()) {
        answer.error = "not a board address (expected http://HOST:PORT)";
        return answer;
    }
    httplib::Result result = request.method == "POST"
                                 ? client.Post(request.path, request.body, request.contentType)
                                 : client.Get(request.path);
    if (!result) {
        answer.error = trouble(result.error());
        return answer;
    }
    if (result->body.size() > platform::Network::kMostAnswerBytes) {
        answer.error = "the answer is too large";
        return answer;
    }
    answer.status = result->status;
    answer.body = std::move(result->body);
    return answer;
}

} // namespace

HttpWorker::HttpWorker(std::string boardUrl) : url_(origin(boardUrl)), thread_([this] { run(); }) {}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        // A non-null client_ is still alive here: run() clears it under this same mutex before its
        // local client is destroyed.
        if (client_ != nullptr) client_->stop();
    }
    wake_.notify_all();
    thread_.join();
}

std::uint64_t HttpWorker::send(platform::HttpRequest request) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = nextTicket_++;
        queue_.emplace_back(ticket, std::move(request));
    }
    wake_.notify_all();
    return ticket;
}

std::optional<platform::HttpAnswer> HttpWorker::take(std::uint64_t ticket) {
    std::lock_guard lock(mutex_);
    const auto found = answers_.find(ticket);
    if (found == answers_.end()) return std::nullopt;
    platform::HttpAnswer answer = std::move(found->second);
    answers_.erase(found);
    return answer;
}

void HttpWorker::run() {
    httplib::Client client(url_);
    client.set_connection_timeout(kConnectSeconds);
    client.set_read_timeout(kReadSeconds);
    client.set_write_timeout(kReadSeconds);
    {
        std::lock_guard lock(mutex_);
        client_ = &client;
    }
    for (;;) {
        std::pair<std::uint64_t, platform::HttpRequest> next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            // Tested before the queue is touched, so requests still queued at shutdown are
            // dropped, not sent.
            if (stop_) {
                client_ = nullptr;
                return;
            }
            // Moved out under the lock, which ends with this block: a slow request then holds up
            // neither send() nor take().
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        platform::HttpAnswer answer = perform(client, next.second);
        std::lock_guard lock(mutex_);
        answers_.emplace(next.first, std::move(answer));
    }
}

} // namespace app

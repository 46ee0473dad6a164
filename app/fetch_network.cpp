/*
 * Sends board requests through the browser's fetch and keeps each answer under its ticket until
 * take() collects it. send() starts a fetch with a heap-allocated InFlight as its user data;
 * finished() is the callback for success and failure alike, turns the result into an HttpAnswer
 * and frees the InFlight. Both sides share one State through a shared_ptr, so a fetch that ends
 * after the FetchNetwork is destroyed still has live memory to look at.
 */
#include "app/fetch_network.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <cstring>
#include <map>

namespace app {

struct FetchNetwork::State {
    std::string origin;
    std::map<std::uint64_t, platform::HttpAnswer> answers;
    std::uint64_t nextTicket = 1;
    bool gone = false; // the network object is gone: answers are dropped
};

namespace {

// What one fetch in flight keeps until its answer: the body it sends must
// live as long as the fetch.
struct InFlight {
    std::shared_ptr<FetchNetwork::State> state;
    std::uint64_t ticket = 0;
    std::string body;
    std::string contentType;
};

void finished(emscripten_fetch_t* fetch) {
    auto* flight = static_cast<InFlight*>(fetch->userData);
    platform::HttpAnswer answer;
    answer.status = fetch->status;
    // Status 0 with an error text stands for no usable answer; the body stays empty in that case.
    if (fetch->numBytes > platform::Network::kMostAnswerBytes) {
        answer.status = 0;
        answer.error = "the answer is too large";
    } else if (fetch->data != nullptr) {
        answer.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    if (answer.status == 0 && answer.error.empty()) answer.error = "no answer from the board";
    if (!flight->state->gone) flight->state->answers.emplace(flight->ticket, std::move(answer));
    // Closing frees fetch->data, so this must come after the body was copied out above.
    emscripten_fetch_close(fetch);
    delete flight;
}

} // namespace

FetchNetwork::FetchNetwork(std::string boardUrl) : state_(std::make_shared<State>()) {
    while (!boardUrl.empty() && boardUrl.back() == '/') boardUrl.pop_back();
    state_->origin = std::move(boardUrl);
}

FetchNetwork::~FetchNetwork() { state_->gone = true; }

std::uint64_t FetchNetwork::send(platform::HttpRequest request) {
    const std::uint64_t ticket = state_->nextTicket++;
    auto* flight = new InFlight{state_, ticket, std::move(request.body), request.contentType};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // attr_init has zeroed the struct, so copying at most one byte less than the array keeps the
    // method null-terminated.
    std::strncpy(attr.requestMethod, request.method == "POST" ? "POST" : "GET", sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = finished;
    attr.onerror = finished;
    attr.userData = flight;
    const char* headers[] = {"Content-Type", flight->contentType.c_str(), nullptr};
    if (request.method == "POST") {
        attr.requestHeaders = headers;
        // Points into the InFlight, not into `request`, whose body was moved away and which ends
        // with this call.
        attr.requestData = flight->body.data();
        attr.requestDataSize = flight->body.size();
    }
    const std::string url = state_->origin + request.path;
    emscripten_fetch(&attr, url.c_str());
    return ticket;
}

std::optional<platform::HttpAnswer> FetchNetwork::take(std::uint64_t ticket) {
    const auto found = state_->answers.find(ticket);
    if (found == state_->answers.end()) return std::nullopt;
    platform::HttpAnswer answer = std::move(found->second);
    state_->answers.erase(found);
    return answer;
}

} // namespace app
#endif

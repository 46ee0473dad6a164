/*
 * Talks to the score server with blocking HTTP calls, using a new httplib client for each fetch or
 * submission. Every response passes through answer(), which yields a JSON object or a ClientError,
 * and the first error ends the whole operation. A submission needs its steps in order: the run's
 * token addresses the upload, and the id from the upload addresses the polling.
 */
#include "app/board_client.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace app {
namespace {

constexpr int kTimeoutSeconds = 10;
constexpr std::size_t kMostAnswerBytes = 1 << 20;

// The pointer refers to the caller's own client and lives no longer than it does.
std::variant<httplib::Client*, ClientError> client(httplib::Client& c) {
    if (!c.is_valid()) return ClientError{"not a board address (expected http://HOST:PORT)"};
    c.set_connection_timeout(kTimeoutSeconds);
    c.set_read_timeout(kTimeoutSeconds);
    c.set_write_timeout(kTimeoutSeconds);
    return &c;
}

// Parsing is told not to throw, so a body that is not JSON becomes a discarded value. The status
// is judged before that value, so an HTTP error with a plain text body still reports its code and
// the first 200 bytes.
std::variant<nlohmann::json, ClientError> answer(const httplib::Result& result, const std::string& what) {
    if (!result) return ClientError{what + ": no answer (" + httplib::to_string(result.error()) + ")"};
    if (result->body.size() > kMostAnswerBytes) return ClientError{what + ": the answer is too large"};
    nlohmann::json json = nlohmann::json::parse(result->body, nullptr, false);
    // Integer division keeps the hundreds: 204 gives 2 and passes, 302 gives 3 and fails.
    if (result->status / 100 != 2) {
        std::string why = json.is_object() && json.contains("error") && json["error"].is_string()
                              ? json["error"].get<std::string>()
                              : result->body.substr(0, 200);
        return ClientError{what + ": HTTP " + std::to_string(result->status) + ": " + why};
    }
    if (json.is_discarded() || !json.is_object()) return ClientError{what + ": the answer is not a JSON object"};
    return json;
}

// A missing field and one that is not text both read as empty, which submitReplay takes as absent.
std::string textField(const nlohmann::json& j, const char* name) {
    return j.contains(name) && j[name].is_string() ? j[name].get<std::string>() : std::string();
}

} // namespace

std::variant<replay::DailyGame, ClientError> fetchDaily(const std::string& url) {
    httplib::Client c(url);
    auto ready = client(c);
    if (auto* e = std::get_if<ClientError>(&ready)) return *e;
    auto json = answer(c.Get("/v1/daily"), "GET /v1/daily");
    if (auto* e = std::get_if<ClientError>(&json)) return *e;
    auto daily = replay::dailyFromJson(std::get<nlohmann::json>(json));
    if (auto* e = std::get_if<replay::ReplayError>(&daily)) return ClientError{e->message};
    return std::get<replay::DailyGame>(daily);
}

std::variant<SubmissionOutcome, ClientError> submitReplay(const std::string& url, const std::string& bytes,
                                                          const std::string& name, int waitSeconds) {
    httplib::Client c(url);
    auto ready = client(c);
    if (auto* e = std::get_if<ClientError>(&ready)) return *e;
    auto run = answer(c.Post("/v1/runs", "", "application/json"), "POST /v1/runs");
    if (auto* e = std::get_if<ClientError>(&run)) return *e;
    const std::string token = textField(std::get<nlohmann::json>(run), "token");
    if (token.empty()) return ClientError{"POST /v1/runs: no token in the answer"};
    // Encoding keeps the name a single parameter: "A&B" travels as "A%26B".
    const std::string path = "/v1/runs/" + httplib::detail::encode_query_param(token) +
                             "?name=" + httplib::detail::encode_query_param(name);
    auto sent = answer(c.Post(path.c_str(), bytes, "application/octet-stream"), "POST /v1/runs/TOKEN");
    if (auto* e = std::get_if<ClientError>(&sent)) return *e;
    SubmissionOutcome outcome;
    outcome.id = textField(std::get<nlohmann::json>(sent), "id");
    if (outcome.id.empty()) return ClientError{"POST /v1/runs/TOKEN: no submission id in the answer"};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
    // The pauses run 20, 40, 80, 160, 320 and then 500 ms, so quick checks return early and slow
    // ones cost few requests.
    for (auto pause = std::chrono::milliseconds(20);; pause = std::min(pause * 2, std::chrono::milliseconds(500))) {
        auto got = answer(c.Get(("/v1/submissions/" + outcome.id).c_str()), "GET /v1/submissions/" + outcome.id);
        if (auto* e = std::get_if<ClientError>(&got)) return *e;
        const nlohmann::json& j = std::get<nlohmann::json>(got);
        outcome.state = textField(j, "state");
        outcome.reason = textField(j, "reason");
        if (j.contains("score") && j["score"].is_number()) outcome.score = j["score"].get<double>();
        if (outcome.state != "queued" && outcome.state != "checking") return outcome;
        // The deadline is tested after a look, so a wait of 0 seconds still asks once. Running out
        // of time is an outcome, not an error.
        if (std::chrono::steady_clock::now() >= deadline) return outcome;
        std::this_thread::sleep_for(pause);
    }
}

} // namespace app

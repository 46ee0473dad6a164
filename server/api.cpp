/*
 * Turns HTTP requests into calls on the store, the board cache and the metrics, and their results
 * into answers. installRoutes registers the route handlers wrapped by counted, which catches what
 * they throw and counts the request under its route. A run takes three calls: POST /v1/runs hands
 * out a token, a POST to that token queues the replay and returns an id, and a GET on the id tells
 * its state. The handlers hold the ApiContext by reference, so it must live as long as requests
 * are served.
 */
#include "server/api.h"

#include "replay/daily_game.h"
#include "server/daily_seed.h"
#include "server/requests.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <iostream>

namespace server {
namespace {

using Json = nlohmann::ordered_json;

void answer(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    // Bytes that are not valid UTF-8, in a name for instance, come out as the replacement
    // character; by default dump would throw on them and the request would end as a 500.
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

void error(httplib::Response& res, int status, const std::string& message) { answer(res, status, {{"error", message}}); }

std::optional<std::string> param(const httplib::Request& req, const char* name) {
    if (!req.has_param(name)) return std::nullopt;
    return req.get_param_value(name);
}

Json submissionJson(const Submission& s) {
    Json j{{"id", s.id}, {"date", s.day}, {"name", s.name}, {"state", s.state}};
    // Score and frames are null while the submission has none, so both keys are present in every
    // state; the reason is added for a rejected one only.
    j["score"] = s.score ? Json(*s.score) : Json(nullptr);
    j["frames"] = s.frames ? Json(*s.frames) : Json(nullptr);
    if (s.state == "rejected") j["reason"] = s.reason;
    return j;
}

// Wraps a handler: counts it, and turns a store outage into 503 and any
// other failure into 500 (the message goes to the log, not to the client).
httplib::Server::Handler counted(ApiContext& c, Route route, std::function<void(const httplib::Request&, httplib::Response&)> body) {
    return [&c, route, body = std::move(body)](const httplib::Request& req, httplib::Response& res) {
        try {
            body(req, res);
        } catch (const StoreUnavailable& e) {
            res.set_header("Retry-After", "1");
            error(res, 503, "the store is unavailable; try again");
            if (route == Route::Submit) c.metrics.outcome(Outcome::Unavailable);
            std::cerr << "whirligo-server: " << e.what() << "\n";
        } catch (const std::exception& e) {
            error(res, 500, "internal error");
            std::cerr << "whirligo-server: " << req.path << ": " << e.what() << "\n";
        }
        // Reached after a catch block as well, so a failure is counted with the status it was
        // answered with.
        c.metrics.request(route, res.status);
    };
}

} // namespace

std::string ApiContext::today() const { return fixedDay ? *fixedDay : utcDay(clock()); }

void installRoutes(httplib::Server& http, ApiContext& c) {
    http.set_payload_max_length(kMostBodyBytes);

    http.Get("/v1/daily", counted(c, Route::Daily, [&c](const httplib::Request&, httplib::Response& res) {
        answer(res, 200, replay::dailyJson(dailyGame(c.secret, c.today())));
    }));

    http.Post("/v1/runs", counted(c, Route::Runs, [&c](const httplib::Request&, httplib::Response& res) {
        // 16 bytes make 32 hex digits, the length the submit route's pattern asks for; a token of
        // another length would never match it.
        const std::string token = randomHex(16);
        const std::string day = c.today();
        const std::int64_t issued = c.clock();
        c.store.createRun(token, day, issued);
        answer(res, 201, {{"token", token}, {"date", day}, {"issued_ms", issued}});
    }));

    http.Post(R"(/v1/runs/([0-9a-f]{32}))", counted(c, Route::Submit, [&c](const httplib::Request& req, httplib::Response& res) {
        auto name = parseName(param(req, "name"));
        if (auto* e = std::get_if<RequestError>(&name)) return error(res, 400, e->message);
        if (req.body.empty()) return error(res, 400, "the body must be the replay file");
        // 8 bytes make the 16 digits that the submission and replay routes match.
        const std::string id = randomHex(8);
        switch (c.store.submit(req.matches[1], id, std::get<std::string>(name), req.body, c.clock())) {
        case SubmitStatus::UnknownToken: return error(res, 404, "no such run token");
        case SubmitStatus::TokenUsed:
            c.metrics.outcome(Outcome::Rejected);
            return answer(res, 409, {{"id", id}, {"state", "rejected"}, {"reason", kRejectedTokenUsed}});
        case SubmitStatus::Accepted: break;
        }
        c.metrics.outcome(Outcome::Accepted);
        // Notified once the store has accepted the replay, so that a woken worker can find it. The
        // answer is 202, not 200, because the check is still to come.
        c.signal.notify();
        answer(res, 202, {{"id", id}, {"state", "queued"}});
    }));

    http.Get(R"(/v1/submissions/([0-9a-f]{16}))", counted(c, Route::Submission, [&c](const httplib::Request& req, httplib::Response& res) {
        const auto s = c.store.submission(req.matches[1]);
        if (!s) return error(res, 404, "no such submission");
        answer(res, 200, submissionJson(*s));
    }));

    http.Get("/v1/board", counted(c, Route::Board, [&c](const httplib::Request& req, httplib::Response& res) {
        auto query = parseBoardQuery(param(req, "date"), param(req, "limit"), c.today());
        if (auto* e = std::get_if<RequestError>(&query)) return error(res, 400, e->message);
        const BoardQuery& q = std::get<BoardQuery>(query);
        // Set by hand: set_content leaves the status alone, and counted reads it as soon as this
        // handler returns.
        res.status = 200;
        // The lambda runs only when the cache needs a fresh answer, and what is kept is the
        // finished JSON text. A StoreUnavailable thrown inside passes through get, and counted
        // makes it a 503.
        res.set_content(c.boards.get(q.day, q.limit, [&] {
            Json entries = Json::array();
            for (const BoardRow& row : c.store.board(q.day, q.limit))
                entries.push_back({{"rank", row.rank}, {"name", row.name}, {"score", row.score}, {"id", row.id}});
            return Json{{"date", q.day}, {"entries", entries}}.dump(-1, ' ', false, Json::error_handler_t::replace);
        }), "application/json");
    }));

    http.Get(R"(/v1/replays/([0-9a-f]{16}))", counted(c, Route::Replay, [&c](const httplib::Request& req, httplib::Response& res) {
        const auto bytes = c.store.replay(req.matches[1]);
        if (!bytes) return error(res, 404, "no such submission");
        res.status = 200;
        res.set_content(*bytes, "application/octet-stream");
    }));

    // Whether the id is found does not matter, as the result is ignored; only an exception,
    // answered by counted, makes this check fail.
    http.Get("/healthz", counted(c, Route::Health, [&c](const httplib::Request&, httplib::Response& res) {
        c.store.submission("0000000000000000"); // reaches the store, or throws
        answer(res, 200, {{"status", "ok"}});
    }));

    http.Get("/metrics", counted(c, Route::Metrics, [&c](const httplib::Request&, httplib::Response& res) {
        res.status = 200;
        res.set_content(c.metrics.text(), "text/plain; version=0.0.4");
    }));

    http.set_error_handler([&c](const httplib::Request&, httplib::Response& res) {
        // An empty body means that no handler wrote an answer, as for an unknown path or an
        // oversized body. A handler's own error message is left as it is.
        if (res.body.empty())
            error(res, res.status, res.status == 413 ? "the body is too large" : res.status == 404 ? "not found" : "bad request");
        c.metrics.request(Route::Other, res.status);
    });
}

} // namespace server

#pragma once
// The parts of a request the server reads from outside besides the replay:
// the board's query (date, limit) and the submission's name. Each is checked
// whole; what does not fit is refused with the reason.

#include <optional>
#include <string>
#include <variant>

namespace server {

inline constexpr int kDefaultBoardLimit = 10;
inline constexpr int kMostBoardLimit = 100;

struct BoardQuery {
    std::string day;
    int limit = kDefaultBoardLimit;
};

struct RequestError {
    std::string message;
};

// A calendar day, YYYY-MM-DD.
bool isDay(const std::string& text);

std::variant<BoardQuery, RequestError> parseBoardQuery(const std::optional<std::string>& date,
                                                       const std::optional<std::string>& limit,
                                                       const std::string& today);

std::variant<std::string, RequestError> parseName(const std::optional<std::string>& name);

} // namespace server

/*
 * Checks the text values of a request and turns them into typed values or a RequestError that says
 * what was expected. Both parsers return a variant, so the caller must test which of the two it
 * holds.
 */
#include "server/requests.h"

#include "server/names.h"

#include <charconv>

namespace server {

bool isDay(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    // Digits are verified before any conversion, since std::stoi would accept a sign or leading
    // spaces and throw on letters.
    for (const std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (s[i] < '0' || s[i] > '9') return false;
    const int year = std::stoi(s.substr(0, 4));
    const int month = (s[5] - '0') * 10 + (s[6] - '0');
    const int day = (s[8] - '0') * 10 + (s[9] - '0');
    // February is given 29 days here and the leap rule settles the rest: 2023-02-29 passes the
    // table and fails below, as does 1900-02-29, while 2000-02-29 is accepted.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return !(month == 2 && day == 29 && !leap);
}

std::variant<BoardQuery, RequestError> parseBoardQuery(const std::optional<std::string>& date,
                                                       const std::optional<std::string>& limit,
                                                       const std::string& today) {
    // An absent parameter keeps its default; today is used as given, without a check.
    BoardQuery q{today, kDefaultBoardLimit};
    if (date) {
        if (!isDay(*date)) return RequestError{"date: expected YYYY-MM-DD"};
        q.day = *date;
    }
    if (limit) {
        // from_chars stops at the first character that does not fit, so "10x" parses as 10 and is
        // refused because end falls short. An empty string or an overflowing number is refused
        // through ec.
        const auto [end, ec] = std::from_chars(limit->data(), limit->data() + limit->size(), q.limit);
        if (ec != std::errc{} || end != limit->data() + limit->size() || q.limit < 1 || q.limit > kMostBoardLimit)
            return RequestError{"limit: expected a whole number from 1 to " + std::to_string(kMostBoardLimit)};
    }
    return q;
}

std::variant<std::string, RequestError> parseName(const std::optional<std::string>& name) {
    if (!name) return RequestError{"name: missing (the query's name=...)"};
    if (!isBoardName(*name))
        return RequestError{"name: 1 to " + std::to_string(kMostNameCharacters) +
                            " characters of the name keypad (0-9, A-Z, %$*-. and space)"};
    return *name;
}

} // namespace server

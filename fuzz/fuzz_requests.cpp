// Fuzz target: the parts of a score server's request read besides the
// replay (the board's date and limit, the submission's name). Any text is
// taken or refused without a fault, and what is taken is in range.

#include "server/names.h"
#include "server/requests.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Three fields, split at the first two NUL bytes; a missing one is absent.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<std::string> fields[3];
    std::size_t start = 0;
    for (int i = 0; i < 3 && start <= text.size(); ++i) {
        const std::size_t end = i < 2 ? text.find('\0', start) : std::string::npos;
        fields[i] = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const auto query = server::parseBoardQuery(fields[0], fields[1], "2027-01-04");
    if (const auto* q = std::get_if<server::BoardQuery>(&query)) {
        if (!server::isDay(q->day) || q->limit < 1 || q->limit > server::kMostBoardLimit) std::abort();
    }
    const auto name = server::parseName(fields[2]);
    if (const auto* n = std::get_if<std::string>(&name)) {
        if (n->empty() || n->size() > server::kMostNameCharacters) std::abort();
        for (const char c : *n)
            if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || std::string("%$*-. ").find(c) != std::string::npos))
                std::abort();
    }
    return 0;
}

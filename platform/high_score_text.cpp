#include "platform/high_score_text.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace platform {
namespace {

using nlohmann::json;

constexpr std::string_view kBlanks = " \t\r\n";
constexpr std::size_t kEnd = std::string_view::npos;

std::size_t skipBlanks(std::string_view text, std::size_t i) {
    const std::size_t next = text.find_first_not_of(kBlanks, i);
    return next == kEnd ? text.size() : next;
}

// Past the JSON string that starts at text[i] ('"'), or kEnd when it is cut short.
std::size_t skipString(std::string_view text, std::size_t i) {
    for (++i; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return kEnd;
}

// Past the JSON value that starts at text[i], or kEnd when it is cut short.
// Only its extent is found here (brackets matched, strings skipped); whether
// it is valid is nlohmann's to say.
std::size_t skipValue(std::string_view text, std::size_t i) {
    if (text[i] == '"') return skipString(text, i);
    if (text[i] == '{' || text[i] == '[') {
        int depth = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '"') {
                i = skipString(text, i);
                if (i == kEnd) return kEnd;
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if ((c == '}' || c == ']') && --depth == 0) return i + 1;
            ++i;
        }
        return kEnd;
    }
    const std::size_t end = text.find_first_of(",]} \t\r\n", i);
    return end == kEnd ? text.size() : end;
}

// Where the "scores" list of the top-level object starts ('['), or kEnd.
std::size_t findList(std::string_view text) {
    std::size_t i = skipBlanks(text, 0);
    if (i >= text.size() || text[i] != '{') return kEnd;
    i = skipBlanks(text, i + 1);
    while (i < text.size() && text[i] == '"') {
        const std::size_t keyEnd = skipString(text, i);
        if (keyEnd == kEnd) return kEnd;
        const std::string_view key = text.substr(i, keyEnd - i);
        i = skipBlanks(text, keyEnd);
        if (i >= text.size() || text[i] != ':') return kEnd;
        i = skipBlanks(text, i + 1);
        if (i >= text.size()) return kEnd;
        if (key == "\"scores\"" && text[i] == '[') return i;
        i = skipValue(text, i);
        if (i == kEnd) return kEnd;
        i = skipBlanks(text, i);
        if (i >= text.size() || text[i] != ',') return kEnd;
        i = skipBlanks(text, i + 1);
    }
    return kEnd;
}

// One entry of the list, or nothing when it is not a name with a finite score.
std::optional<HighScoreRow> readEntry(const std::string& text) {
    const json entry = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!entry.is_object()) return std::nullopt;
    const auto name = entry.find("name");
    const auto score = entry.find("score");
    if (name == entry.end() || score == entry.end() || !name->is_string() || !score->is_number())
        return std::nullopt;
    const double value = score->get<double>();
    if (!std::isfinite(value)) return std::nullopt;
    return HighScoreRow{name->get<std::string>(), value};
}

// The length of the valid UTF-8 sequence at text[i], or 0 (RFC 3629: no
// overlong forms, no surrogates, nothing above U+10FFFF).
std::size_t sequenceAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

} // namespace

std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequenceAt(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

HighScoresRead parseHighScores(std::string_view text) {
    HighScoresRead read;
    read.wellFormed = json::accept(text);
    std::size_t i = findList(text);
    if (i == kEnd) return read;
    read.foundList = true;
    for (i = skipBlanks(text, i + 1); i < text.size();) {
        if (text[i] == ']') break;
        if (text[i] == ',') { // an empty place in the list ("[,") holds nothing
            i = skipBlanks(text, i + 1);
            continue;
        }
        std::size_t end = skipValue(text, i);
        if (end == kEnd) end = text.size(); // cut short: what there is fails to parse
        if (end == i) end = i + 1;          // a stray '}': step over it
        const std::string_view raw = text.substr(i, end - i);
        std::string entry = validUtf8(raw);
        const bool mended = entry.size() != raw.size() || entry != raw;
        if (auto row = readEntry(entry)) {
            read.rows.push_back(std::move(*row));
            read.mended = read.mended || mended;
        } else {
            ++read.skipped;
        }
        i = skipBlanks(text, end);
        if (i < text.size() && text[i] == ',') i = skipBlanks(text, i + 1);
    }
    return read;
}

std::string renderHighScores(const std::vector<HighScoreRow>& rows) {
    json scores = json::array();
    for (const HighScoreRow& row : rows) scores.push_back({{"name", row.name}, {"score", row.score}});
    return json{{"scores", std::move(scores)}}.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

} // namespace platform

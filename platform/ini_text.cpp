#include "platform/ini_text.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\f\v";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// A value up to an inline comment: ';' after a blank ("0.25 ; quieter"). A
// ';' inside a word (an address "a;b") is part of the value.
std::string_view withoutComment(std::string_view value) {
    for (std::size_t i = 1; i < value.size(); ++i)
        if (value[i] == ';' && (value[i - 1] == ' ' || value[i - 1] == '\t')) return value.substr(0, i);
    return value;
}

// The next line of `text` from `at`, without its line end ("\r\n", "\n" or
// "\r"); moves `at` past it.
std::string_view nextLine(std::string_view text, std::size_t& at) {
    const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    const std::string_view line = text.substr(at, end - at);
    at = end;
    if (at < text.size()) at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    return line;
}

template <typename Pairs>
auto findByName(Pairs& pairs, std::string_view name) {
    return std::find_if(pairs.begin(), pairs.end(), [&](const auto& pair) { return pair.first == name; });
}

} // namespace

IniText parseIni(std::string_view text) {
    IniText ini;
    std::string section;
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::string_view line = trimmed(nextLine(text, at));
        // An editor's byte-order mark, at the start of the file or of a file
        // pasted into it, is as invisible as a blank.
        while (line.starts_with(kByteOrderMark)) line = trimmed(line.substr(kByteOrderMark.size()));
        ++number;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            const std::string_view name = close == std::string_view::npos ? std::string_view{}
                                                                          : trimmed(line.substr(1, close - 1));
            if (name.empty()) {
                ini.badLines.push_back(number);
                continue;
            }
            section = name; // what follows "]" on the line is a comment
            continue;
        }
        const std::size_t split = line.find_first_of("=:");
        const std::string_view key = split == std::string_view::npos ? std::string_view{} : trimmed(line.substr(0, split));
        if (key.empty()) {
            ini.badLines.push_back(number);
            continue;
        }
        const std::string_view value = trimmed(withoutComment(trimmed(line.substr(split + 1))));
        auto s = findByName(ini.sections, section);
        if (s == ini.sections.end()) s = ini.sections.insert(ini.sections.end(), {section, {}});
        auto k = findByName(s->second, key);
        if (k == s->second.end())
            s->second.emplace_back(key, value);
        else
            k->second = value;
    }
    return ini;
}

std::string renderIni(const std::vector<std::pair<std::string, IniText::Keys>>& sections) {
    std::string out;
    auto renderKeys = [&](const IniText::Keys& keys) {
        for (const auto& [key, value] : keys) out.append(key).append("=").append(value).append("\n");
    };
    // Keys outside any section must come before the first heading to read
    // back where they were.
    if (const auto loose = findByName(sections, ""); loose != sections.end()) renderKeys(loose->second);
    for (const auto& [section, keys] : sections) {
        if (section.empty() || keys.empty()) continue;
        out.append("[").append(section).append("]\n");
        renderKeys(keys);
    }
    return out;
}

} // namespace platform

#include "platform/ini_text.h"

// Plain bytes in and out: no wide-character build, so no converter library.
// Debian's header keeps the templates' bodies behind SI_IMPLEMENTATION (its
// prebuilt library, which pulls in ICU, holds them otherwise): they are
// compiled here, in the one file that uses them, so that the sanitizer and
// fuzz builds see into the parser too.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>

namespace platform {
namespace {

// Case matters in section and key names, as it does to the game that looks
// them up.
using Ini = CSimpleIniCaseA;

constexpr std::string_view kBlanks = " \t";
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
        if (value[i] == ';' && (value[i - 1] == ' ' || value[i - 1] == '\t')) return trimmed(value.substr(0, i));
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

// Whether the library reads the (trimmed) line as a blank, a comment, a
// heading with a name or a key with "=". A NUL byte would end its text.
bool understood(std::string_view line) {
    if (line.find('\0') != std::string_view::npos) return false;
    if (line.empty() || line.front() == ';' || line.front() == '#') return true;
    if (line.front() == '[') {
        const std::size_t close = line.find(']');
        return close != std::string_view::npos && !trimmed(line.substr(1, close - 1)).empty();
    }
    const std::size_t split = line.find('=');
    return split != std::string_view::npos && split > 0;
}

// The lines the library is given: byte-order marks at a line's start (of the
// file, or of a file pasted into it) taken off, and the lines it would not
// understand left blank, so that "[]" does not move the keys below it and a
// NUL does not end the file. Their numbers go to `badLines`.
std::string understoodLines(std::string_view text, std::vector<int>& badLines) {
    std::string out;
    out.reserve(text.size() + 1);
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::string_view line = trimmed(nextLine(text, at));
        while (line.starts_with(kByteOrderMark)) line = trimmed(line.substr(kByteOrderMark.size()));
        ++number;
        if (understood(line))
            out.append(line);
        else
            badLines.push_back(number);
        out.push_back('\n');
    }
    return out;
}

// The library's entries in the order they were read.
template <typename Names>
Names inLoadOrder(Names names) {
    names.sort(typename Ini::Entry::LoadOrder());
    return names;
}

} // namespace

IniText parseIni(std::string_view text) {
    IniText ini;
    Ini file;
    file.SetUnicode(false);
    file.SetMultiKey(false); // a key given again replaces the value in its first place
    file.SetMultiLine(false);
    file.SetQuotes(false);
    file.LoadData(understoodLines(text, ini.badLines));

    Ini::TNamesDepend sections;
    file.GetAllSections(sections);
    for (const auto& section : inLoadOrder(sections)) {
        Ini::TNamesDepend keys;
        file.GetAllKeys(section.pItem, keys);
        if (keys.empty()) continue;
        IniText::Keys& read = ini.sections.emplace_back(section.pItem, IniText::Keys{}).second;
        for (const auto& key : inLoadOrder(keys))
            read.emplace_back(key.pItem, withoutComment(file.GetValue(section.pItem, key.pItem, "")));
    }
    return ini;
}

std::string renderIni(const std::vector<std::pair<std::string, IniText::Keys>>& sections) {
    Ini file;
    file.SetUnicode(false);
    file.SetMultiKey(false);
    file.SetMultiLine(false);
    file.SetQuotes(false);
    file.SetSpaces(false); // "key=value", as a person types it
    for (const auto& [section, keys] : sections)
        for (const auto& [key, value] : keys) file.SetValue(section.c_str(), key.c_str(), value.c_str());
    std::string out;
    file.Save(out);
    // The library sets headings apart with blank lines; the file is kept
    // compact. No key or value holds a line break, so every "\n\n" is one.
    out.erase(std::unique(out.begin(), out.end(), [](char a, char b) { return a == '\n' && b == '\n'; }), out.end());
    return out;
}

} // namespace platform

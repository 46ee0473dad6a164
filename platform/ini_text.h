#pragma once
// The text of an INI file, read as a person writing it by hand means it:
//
//   [section]          a heading; the keys below it belong to it
//   key = value        blanks around the key and the value do not count
//   ; comment          also "# comment"; and " ; comment" after a value
//
// Indented lines are keys like any other (they do not continue the line
// before), a line may be of any length, lines end in "\n", "\r\n" or
// "\r", and an editor's byte-order mark at a line's start counts as a
// blank. Only "=" separates a key from its value. A line that is none of
// these (or holds a NUL byte) is not understood; its number is kept for the
// caller to report, and the rest of the file is read all the same.
//
// The reading and writing are SimpleIni's (case-sensitive names, no quotes,
// no multi-line values); the inline comments and the lines not understood
// are this file's.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct IniText {
    using Keys = std::vector<std::pair<std::string, std::string>>;
    // Sections in the order of their first heading, each with a key; ""
    // holds the keys above the first heading and comes first. A key given
    // twice keeps its first place and its last value (a hand edit appended at
    // the end wins).
    std::vector<std::pair<std::string, Keys>> sections;
    std::vector<int> badLines; // numbers (from 1) of the lines not understood
};

IniText parseIni(std::string_view text);

// The text that parseIni reads back as `sections` (sections without keys are
// left out). Keys and values are written as they are: the caller keeps line
// breaks out of them.
std::string renderIni(const std::vector<std::pair<std::string, IniText::Keys>>& sections);

} // namespace platform

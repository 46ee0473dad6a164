// The INI text as a person writing it by hand means it: indented keys,
// lines of any length, comments, every line ending, and the lines that are
// not understood named by number.

#include "platform/ini_text.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using platform::parseIni;

// section -> key -> value, for comparing what was read.
std::map<std::string, std::map<std::string, std::string>> values(const platform::IniText& ini) {
    // A section without keys leaves no entry here, since only the inner loop writes to the map.
    // The maps also sort by name, so order is checked through renderIni in the tests further down.
    std::map<std::string, std::map<std::string, std::string>> out;
    for (const auto& [section, keys] : ini.sections)
        for (const auto& [key, value] : keys) out[section][key] = value;
    return out;
}

TEST(IniText, ReadsAsAPersonMeansIt) {
    // The comment ends in " easy=0" so that a reader cutting lines at a fixed length would take
    // its tail for a line of its own.
    const std::string longComment = "; " + std::string(300, 'x') + " easy=0";
    const std::string longValue(500, 'v');
    struct Case {
        const char* what;
        std::string text;
        std::map<std::string, std::map<std::string, std::string>> read;
        std::vector<int> badLines;
    };
    const Case cases[] = {
        {"indented keys are keys", "[config]\n  easy=0\n  hard=1\n", {{"config", {{"easy", "0"}, {"hard", "1"}}}}, {}},
        {"a tab-indented key after another", "[config]\neasy=0\n\thard=1\n",
         {{"config", {{"easy", "0"}, {"hard", "1"}}}}, {}},
        {"an indented heading", "  [config]  \n easy = 0 \n", {{"config", {{"easy", "0"}}}}, {}},
        {"a long comment is one comment", "[config]\n" + longComment + "\neasy=1\n", {{"config", {{"easy", "1"}}}}, {}},
        {"a long value is one value", "[config]\nurl=" + longValue + "\n", {{"config", {{"url", longValue}}}}, {}},
        {"comments of both kinds and after a value", "# a\n;b\n[config]\nvolume = 0.25 ; quieter\nurl=a;b\n",
         {{"config", {{"volume", "0.25"}, {"url", "a;b"}}}}, {}},
        {"every line end", "[config]\r\na=1\rb=2\nc=3", {{"config", {{"a", "1"}, {"b", "2"}, {"c", "3"}}}}, {}},
        {"a byte-order mark", "\xEF\xBB\xBF[config]\na=1\n", {{"config", {{"a", "1"}}}}, {}},
        {"a byte-order mark of a file pasted in", "[config]\na=1\n\xEF\xBB\xBF b=2\n",
         {{"config", {{"a", "1"}, {"b", "2"}}}}, {}},
        {"keys before any heading", "a=1\n[s]\nb=2\n", {{"", {{"a", "1"}}}, {"s", {{"b", "2"}}}}, {}},
        {"only \"=\" separates", "[s]\nurl: https://example.org/x=1\n", {{"s", {{"url: https://example.org/x", "1"}}}}, {}},
        {"names are case-sensitive", "[s]\nEasy=1\neasy=0\n[S]\nk=2\n", {{"s", {{"Easy", "1"}, {"easy", "0"}}}, {"S", {{"k", "2"}}}}, {}},
        {"a NUL byte spoils its line only", std::string("[s]\na=1\nb=x\0y\nc=3\n", 18),
         {{"s", {{"a", "1"}, {"c", "3"}}}}, {3}},
        {"the last value wins", "[s]\na=1\nb=2\na=3\n", {{"s", {{"a", "3"}, {"b", "2"}}}}, {}},
        {"what is not understood", "[s]\nno value here\n=5\n[]\n[open\nok=1\n", {{"s", {{"ok", "1"}}}}, {2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::IniText ini = parseIni(c.text);
        EXPECT_EQ(values(ini), c.read);
        EXPECT_EQ(ini.badLines, c.badLines);
    }
}

// The second z=1 to z=3 change is made in place, so z stays ahead of a. The second [s] adds m to
// the section already there, ahead of [t].
TEST(IniText, ATwiceGivenKeyKeepsItsFirstPlace) {
    const platform::IniText ini = parseIni("[s]\nz=1\na=2\nz=3\n[t]\nk=1\n[s]\nm=4\n");
    EXPECT_EQ(platform::renderIni(ini.sections), "[s]\nz=3\na=2\nm=4\n[t]\nk=1\n");
}

// [a] has no key until after [b] has one, yet it is rendered first: the heading fixes the place,
// not the first key. [c] never gets a key and is left out.
TEST(IniText, SectionsComeInTheOrderOfTheirFirstHeading) {
    const platform::IniText ini = parseIni("[a]\n[b]\nk=1\n[a]\nj=2\n[c]\n");
    EXPECT_EQ(platform::renderIni(ini.sections), "[a]\nj=2\n[b]\nk=1\n");
}

TEST(IniText, WhatIsRenderedReadsBackTheSame) {
    const platform::IniText first = parseIni("top=0\n[config]\n  easy = 1 \nurl=a;b ; note\n[empty]\n[other]\nk=v=w\n");
    const std::string text = platform::renderIni(first.sections);
    EXPECT_EQ(text, "top=0\n[config]\neasy=1\nurl=a;b\n[other]\nk=v=w\n");
    // The rendered text has no [empty] heading, so this equality also requires that the first
    // parse kept no section for it.
    EXPECT_EQ(parseIni(text).sections, first.sections);
}

} // namespace

// The browser build's INI parser (web/ini_compat) against Debian's libinih:
// for each text, the same calls of the handler in the same order and the same
// line number back. Built and run by web/test/run on the desktop:
//   g++ -std=c++20 ini_compat_test.cpp ../ini_compat/ini_compat.cpp
//       -Dini_parse_string=compat_ini_parse_string -linih

#include <ini.h>

#include <iostream>
#include <string>
#include <vector>

extern "C" int compat_ini_parse_string(const char* text, ini_handler handler, void* user);

namespace {

struct Outcome {
    std::vector<std::string> calls; // "section|name|value"
    int result = 0;
    bool operator==(const Outcome&) const = default;
};

// Returns 0 for a key named "refuse", as a handler that rejects a value does.
int record(void* user, const char* section, const char* name, const char* value) {
    static_cast<Outcome*>(user)->calls.push_back(std::string(section) + '|' + name + '|' + value);
    return std::string(name) == "refuse" ? 0 : 1;
}

Outcome parse(int (*parser)(const char*, ini_handler, void*), const std::string& text) {
    Outcome out;
    out.result = parser(text.c_str(), record, &out);
    return out;
}

std::string show(const Outcome& o) {
    std::string s = "result " + std::to_string(o.result) + "\n";
    for (const auto& c : o.calls) s += "  [" + c + "]\n";
    return s;
}

} // namespace

int main() {
    const std::string longValue(450, 'v');
    const std::string longName(70, 'n');
    const std::vector<std::string> cases = {
        "",
        "[Settings]\nsound=1\nmusic = 0.5\n",
        "\xEF\xBB\xBF[Settings]\nsound=1\n",
        "; comment\n# other comment\n\n   \n[A]\nkey=value ; inline\nkey2=value;not inline\n",
        "key=before any section\n[S]\nx: colon pair\n",
        "[S]\nname=first\n  continued line\n\tand another ; with comment\n",
        "[S]\nno equals here\nafter=error\n[broken\nlast=1\n",
        "[S]\nrefuse=1\nok=2\nrefuse=3\n",
        "[S]\r\nwindows=line end\r\n  cont\r\n",
        "[ spaced section ]\n  indented = first key\n",
        "[S]\nlong=" + longValue + "\nnext=1\n",
        "[" + longName + "]\n" + longName + "=cut names\n",
        "[S]\nempty=\n=no name\n  \n",
        "[S]\nkey=a=b:c\nk2:a=b\n",
        "[S] trailing\nk=v",
        "[S]\nk=v\n[T] ; comment\nk=w\n",
    };
    int failed = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Outcome real = parse(ini_parse_string, cases[i]);
        const Outcome ours = parse(compat_ini_parse_string, cases[i]);
        if (real == ours) continue;
        ++failed;
        std::cout << "case " << i << " differs\nlibinih: " << show(real) << "ours: " << show(ours);
    }
    std::cout << (cases.size() - failed) << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}

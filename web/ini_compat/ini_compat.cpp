#include "ini.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// Buffer sizes of the library's defaults, terminator included.
constexpr std::size_t kMaxLine = 200;
constexpr std::size_t kMaxSection = 50;
constexpr std::size_t kMaxName = 50;
constexpr const char* kStartCommentPrefixes = ";#";
constexpr const char* kInlineCommentPrefixes = ";";

bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

char* rstrip(char* s) {
    char* p = s + std::strlen(s);
    while (p > s && blank(*(p - 1))) *--p = '\0';
    return s;
}

char* lskip(char* s) {
    while (*s != '\0' && blank(*s)) ++s;
    return s;
}

// The first of `chars` (any when null) or the start of an inline comment (a
// prefix right after a blank), or the terminator.
char* findCharsOrComment(char* s, const char* chars) {
    bool afterBlank = false;
    while (*s != '\0' && (chars == nullptr || std::strchr(chars, *s) == nullptr) &&
           !(afterBlank && std::strchr(kInlineCommentPrefixes, *s) != nullptr)) {
        afterBlank = blank(*s);
        ++s;
    }
    return s;
}

// Copies at most size - 1 characters and terminates.
void copyCut(char* to, const char* from, std::size_t size) {
    std::size_t i = 0;
    for (; i + 1 < size && from[i] != '\0'; ++i) to[i] = from[i];
    to[i] = '\0';
}

// Like fgets on the text: up to kMaxLine - 1 characters, through the newline.
bool readLine(const char*& at, const char* end, char* line) {
    if (at == end) return false;
    std::size_t n = 0;
    while (n + 1 < kMaxLine && at != end) {
        const char c = *at++;
        line[n++] = c;
        if (c == '\n') break;
    }
    line[n] = '\0';
    return true;
}

} // namespace

extern "C" int ini_parse_string(const char* text, ini_handler handler, void* user) {
    const char* at = text;
    const char* end = text + std::strlen(text);
    char line[kMaxLine];
    char section[kMaxSection] = "";
    char previousName[kMaxName] = "";
    int lineNumber = 0;
    int error = 0;
    auto fail = [&] {
        if (error == 0) error = lineNumber;
    };
    while (readLine(at, end, line)) {
        ++lineNumber;
        char* start = line;
        if (lineNumber == 1 && static_cast<unsigned char>(start[0]) == 0xEF &&
            static_cast<unsigned char>(start[1]) == 0xBB && static_cast<unsigned char>(start[2]) == 0xBF)
            start += 3;
        start = lskip(rstrip(start));

        // A blank line finds the terminator among the prefixes: a comment too.
        if (std::strchr(kStartCommentPrefixes, *start) != nullptr) continue;
        if (*previousName != '\0' && start > line) {
            // An indented line goes on with the previous name's value,
            // inline comment and all.
            if (handler(user, section, previousName, start) == 0) fail();
        } else if (*start == '[') {
            char* close = findCharsOrComment(start + 1, "]");
            if (*close == ']') {
                *close = '\0';
                copyCut(section, start + 1, sizeof section);
                *previousName = '\0';
            } else {
                fail();
            }
        } else {
            char* equals = findCharsOrComment(start, "=:");
            if (*equals != '=' && *equals != ':') {
                fail();
                continue;
            }
            *equals = '\0';
            char* name = rstrip(start);
            char* value = equals + 1;
            *findCharsOrComment(value, nullptr) = '\0';
            value = lskip(value);
            rstrip(value);
            copyCut(previousName, name, sizeof previousName);
            if (handler(user, section, name, value) == 0) fail();
        }
    }
    return error;
}

#pragma once
// The browser build's stand-in for libinih's string parser. Debian's libinih
// source package cannot be fetched here, so the one function the settings
// file needs is written out below, with the library's default build options
// (multi-line values, a leading UTF-8 BOM skipped, ';' and '#' comments at
// the start of a line, ';' inline comments after a blank (but kept on continuation lines), lines read 199
// characters at a time, section and key names cut to 49, parsing on past a bad
// line). web/test/ini_compat_test.cpp checks it against the real library on
// the desktop. Only the web build's include path has this folder.

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*ini_handler)(void* user, const char* section, const char* name, const char* value);

// Calls `handler` for each name=value (or name:value) pair of `text`, in
// order. Returns 0, or the number of the first line that could not be parsed
// or whose handler returned 0.
int ini_parse_string(const char* text, ini_handler handler, void* user);

#ifdef __cplusplus
}
#endif

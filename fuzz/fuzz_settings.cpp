// Fuzz target: the settings file's text. Any text reads without a fault, the
// lines it names as not understood are real lines in order, and what is read
// renders to a text that reads back the same, with nothing left over.

#include "platform/ini_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::IniText first = platform::parseIni(text);
    for (std::size_t i = 0; i < first.badLines.size(); ++i)
        if (first.badLines[i] < 1 || (i > 0 && first.badLines[i] <= first.badLines[i - 1])) std::abort();
    for (const auto& [section, keys] : first.sections)
        if (keys.empty()) std::abort(); // a section is kept only with a key

    const std::string rendered = platform::renderIni(first.sections);
    const platform::IniText again = platform::parseIni(rendered);
    if (again.sections != first.sections || !again.badLines.empty()) std::abort();
    return 0;
}

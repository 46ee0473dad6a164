/*
 * Decides whether a string can stand as a name on the board, by its length and its characters.
 */
#include "server/names.h"

#include <string_view>

namespace server {

bool isBoardName(const std::string& name) {
    constexpr std::string_view kKeypad = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ%$*-. ";
    if (name.empty() || name.size() > kMostNameCharacters) return false;
    // Spaces belong to the keypad set, so a name of nothing but padding would pass the loop below.
    if (name.find_first_not_of(' ') == std::string::npos) return false;
    for (const char c : name)
        if (kKeypad.find(c) == std::string_view::npos) return false;
    return true;
}

} // namespace server

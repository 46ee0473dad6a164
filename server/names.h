#pragma once
// A name on the board is what the game's name keypad can type: up to 11
// characters, each a digit, a capital letter, one of "%$*-" or ".", or the
// space that pads the keypad's names.

#include <string>

namespace server {

inline constexpr std::size_t kMostNameCharacters = 11;

bool isBoardName(const std::string& name);

} // namespace server

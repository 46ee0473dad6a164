#pragma once
// "GameSettings.ini", section "config": the menu's settings, 23 numeric keys
// (the last, "aim", is newer than the others: a file without it reads as off).
// Read once when the menu is built (into the globals and the boxes' states)
// and written from them in every frame the menu is shown; the file itself is
// rewritten only when its content changes, and atomically.
//
// The globals that the boxes drive (difficulty, world size, background and
// tint flags) are not stored: the boxes set them again from their restored
// states. A key whose box does not exist (the vibration box on iOS) is
// neither read nor written.

#include "platform/storage.h"

#include <filesystem>

namespace core {
class World;
}

namespace menu {

class SettingsFile {
public:
    static constexpr const char* kSection = "config";

    explicit SettingsFile(std::filesystem::path path);

    // Reads every key into its target; a missing key, or a value that is not
    // a number, gives the key's default, and a value out of range is mended.
    void read(core::World& world);
    // Writes every key from its source; saves only if the content changed.
    void write(core::World& world);

private:
    platform::IniFile ini_;
};

} // namespace menu

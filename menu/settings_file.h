#pragma once
// "GameSettings.ini", section "config": the menu's settings, 23 numeric keys
// (the last, "aim", is newer than the others: a file without it reads as off).
// Read once when the menu is built (into the globals and the boxes' states)
// and written from them in every frame the menu is shown; the file itself is
// rewritten only when its content changes, and atomically.
//
// Two games may show their menus on one data folder at once. A menu writes
// its values only when they changed since it last read or wrote them; when
// they did not and the file changed on disk, the menu takes the file's
// values instead. So the other game's change wins, and the two settle on one
// file rather than rewriting it in turn.
//
// The globals that the boxes drive (difficulty, world size, background and
// tint flags) are not stored: the boxes set them again from their restored
// states. A key whose box does not exist (the vibration box on iOS) is
// neither read nor written.

#include "platform/storage.h"

#include <filesystem>
#include <vector>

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
    // Takes the file's values first when they changed on disk and the
    // menu's did not.
    void write(core::World& world);

private:
    void readKeys(core::World& world);
    // Every key's value as the menu holds it now, in the order of the keys
    // (a key without its box left out).
    std::vector<double> valuesOf(core::World& world) const;

    platform::IniFile ini_;
    std::vector<double> lastReadOrWritten_;
};

} // namespace menu

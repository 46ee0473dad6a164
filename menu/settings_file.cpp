#include "menu/settings_file.h"

#include "core/game.h"
#include "menu/check_box.h"
#include "menu/colour_channels.h"
#include "menu/radio_boxes.h"
#include "menu/toggle_boxes.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace menu {
namespace {

using core::GameGlobals;
using core::Kind;
using G = GameGlobals;

// How a stored value is checked when it is read.
enum class Value {
    State,   // a box's state or an on/off global: above 0.5 is on (1), else 0
    Channel, // 0 to 255; below 0 reads as 0, a fraction as its integer part;
             // above 255 is kept for the field to show and cut
    Colour,  // a packed colour, 0 to 16777215; outside that, the default
};

struct SettingKey {
    std::string_view key;
    Kind box;                 // the box whose state the key holds, or
    double GameGlobals::*global; // the global it holds (when box is None)
    Value value;
    // When the key is missing or unreadable: the fallback, or the target's
    // current value.
    double fallback;
    bool keepsCurrent;
};

constexpr SettingKey state(std::string_view key, Kind box, double fallback) {
    return {key, box, nullptr, Value::State, fallback, false};
}
constexpr SettingKey flag(std::string_view key, double GameGlobals::*global) {
    return {key, nullptr, global, Value::State, 0, false};
}
constexpr SettingKey channel(std::string_view key, double GameGlobals::*global) {
    return {key, nullptr, global, Value::Channel, 0, false};
}
constexpr SettingKey colour(std::string_view key, double GameGlobals::*global) {
    return {key, nullptr, global, Value::Colour, 0, true};
}

// In the order they are written.
constexpr std::array<SettingKey, 23> kKeys{{
    channel("red_idx", &G::gred_idx),
    channel("green_idx", &G::ggreen_idx),
    channel("blue_idx", &G::gblue_idx),
    state("black_bkg", menu::Black::kKind, 1),
    state("colour1_bkg", menu::Colour1::kKind, 0),
    colour("c_colour1", &G::c_colour1),
    colour("c_objects", &G::c_objects),
    colour("c_objects2", &G::c_objects2),
    colour("c_deflector", &G::c_deflector),
    flag("vibrate", &G::vibrate),
    state("vibrate_enable", menu::Vibrate::kKind, 0),
    flag("sound", &G::sound),
    state("sound_enable", menu::Sound_on::kKind, 0),
    state("easy", menu::Easy::kKind, 1),
    state("hard", menu::Hard::kKind, 0),
    state("Vhard", menu::Vhard::kKind, 0),
    state("small", menu::Small::kKind, 1),
    state("medium", menu::Medium::kKind, 0),
    state("large", menu::Large::kKind, 0),
    state("obj_colour", menu::Object_Colour::kKind, 0),
    state("obj_colour2", menu::Object_Colour2::kKind, 0),
    state("def_colour", menu::Deflector_colour::kKind, 0),
    state("aim", menu::AIM::kKind, 0),
}};

// The order in which they are read.
constexpr std::array<std::string_view, 23> kReadOrder{
    "red_idx",     "green_idx",   "blue_idx", "black_bkg",      "colour1_bkg", "obj_colour",
    "obj_colour2", "def_colour",  "c_colour1", "c_objects",     "c_objects2",  "c_deflector",
    "vibrate",     "vibrate_enable", "sound", "sound_enable",   "easy",        "hard",
    "Vhard",       "small",       "medium",   "large",          "aim"};

constexpr const SettingKey* keyNamed(std::string_view name) {
    for (const SettingKey& k : kKeys)
        if (k.key == name) return &k;
    return nullptr;
}

constexpr bool readOrderNamesEveryKeyOnce() {
    for (std::size_t i = 0; i < kReadOrder.size(); ++i) {
        if (keyNamed(kReadOrder[i]) == nullptr) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kReadOrder[i] == kReadOrder[j]) return false;
    }
    return true;
}
static_assert(readOrderNamesEveryKeyOnce(), "the read order must name every key exactly once");

// Where a key's value lives now, or nullptr when its box does not exist.
double* target(const SettingKey& k, core::World& world) {
    if (k.box == nullptr) return &(world.game().globals().*k.global);
    checkBox_PO* box = findBox(world, k.box);
    return box != nullptr ? &box->enabled : nullptr;
}

// The value to keep for what was read (`read` is the default when the key
// was missing or not a number).
double mended(const SettingKey& k, double read, double fallback) {
    if (!std::isfinite(read)) return fallback;
    switch (k.value) {
    case Value::State: return core::isSet(read) ? 1 : 0;
    case Value::Channel: return read < 0 ? 0 : std::floor(read);
    case Value::Colour: return read < 0 || read > kMaxPackedColour ? fallback : std::floor(read);
    }
    return fallback;
}

} // namespace

SettingsFile::SettingsFile(std::filesystem::path path) : ini_(std::move(path)) {}

void SettingsFile::read(core::World& world) {
    ini_.open();
    readKeys(world);
    lastReadOrWritten_ = valuesOf(world);
}

void SettingsFile::readKeys(core::World& world) {
    for (std::string_view name : kReadOrder) {
        const SettingKey& k = *keyNamed(name);
        double* to = target(k, world);
        if (to == nullptr) continue;
        const double fallback = k.keepsCurrent ? *to : k.fallback;
        *to = mended(k, ini_.readReal(kSection, std::string(k.key), fallback), fallback);
    }
}

std::vector<double> SettingsFile::valuesOf(core::World& world) const {
    std::vector<double> values;
    values.reserve(kKeys.size());
    for (const SettingKey& k : kKeys)
        if (const double* from = target(k, world)) values.push_back(*from);
    return values;
}

void SettingsFile::write(core::World& world) {
    if (valuesOf(world) == lastReadOrWritten_ && ini_.reloadIfChanged()) readKeys(world);
    for (const SettingKey& k : kKeys)
        if (const double* from = target(k, world)) ini_.writeReal(kSection, std::string(k.key), *from);
    ini_.close();
    lastReadOrWritten_ = valuesOf(world);
}

} // namespace menu

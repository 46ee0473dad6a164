#pragma once
// Every kind of instance the game has, with its parent kind. A kind is a C++
// class (its parent kind is its base class); this table lets the engine count
// "instances of a kind and of the kinds built on it" in O(1) and name kinds in
// dumps without RTTI.

#include <cstdint>
#include <string_view>

namespace core {

enum class Kind : std::uint8_t {
    None,
    Globals,
    // Stars.
    planet01_O,
    RedGiant,
    RedDwarf,
    WhiteDwarf,
    BlackHole,
    // Orbiting bodies.
    HasGravity_PO,
    Object01_CO,
    Object02_CO,
    Object03_CO,
    Object04_CO,
    Satelite_CO,
    Commet_CO,
    Asteroid_CO,
    // Asteroid field.
    Create_objs,
    // Director and the first game.
    RuntimeDataManager,
    WormHole_O,
    swipeController_O,
    swiperDeflector_sO,
    // Deflector-defence arena.
    DeflectorControl_O,
    DeflectorBarL_sO,
    DeflectorBarR_sO,
    DeflectorRed_sO,
    DeflectorGreen_sO,
    // Heads-up display.
    DrawGUI_O,
    GUI_Bar_O,
    // Main menu.
    MenuButton_PO,
    rm02_button,
    rm04_button,
    quit_button,
    checkBox_PO,
    OpenManual_O,
    Sound_on,
    Easy,
    Hard,
    Vhard,
    Small,
    Medium,
    Large,
    Black,
    Colour1,
    Deflector_colour,
    Object_Colour,
    Object_Colour2,
    Vibrate,
    Rcol_Field_O,
    Gcol_Field_O,
    Bcol_Field_O,
    Set_Colour,
    Slider_O,
    Slider_sO,
    // Name keypad, manual and help screens.
    KeyPad_O,
    Manual_O,
    HomeButton_O,
    GameDescription_O,
    // Sandbox.
    config_ctrl,
    // Engine tests build their own kinds on these.
    TestKindA,
    TestKindB,
    TestKindC,
    Count
};

constexpr std::size_t kKindCount = static_cast<std::size_t>(Kind::Count);

struct KindInfo {
    Kind kind;
    Kind parent; // Kind::None at the root
    std::string_view name;
};

const KindInfo& kindInfo(Kind kind);
std::string_view kindName(Kind kind);
// True when `kind` is `ancestor` or is built on it.
bool isKindOf(Kind kind, Kind ancestor);

} // namespace core

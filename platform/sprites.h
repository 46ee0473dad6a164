#pragma once
// Every image the game draws, with its size, origin and frame count. The art is
// one SVG per sprite in assets/sprites/<file>.svg; a sprite of n frames is a
// horizontal strip n frames wide. Sizes are the drawn size of one frame in
// pixels at scale 1; the origin is the point that sits at the instance's
// position. Game rules that hit-test "the sprite's box" use width and height.

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

enum class SpriteId : std::uint16_t {
    None,
    // Stars: each kind's own look (stage 0), then the stage looks.
    planet01_S,
    RedGiantKind_S,
    RedDwarf_S,
    WhiteDwarfKind_S,
    BlackHoleKind_S,
    Star_M,
    RedGiant2_S,
    RedGiant_M,
    RedGiant_S,
    WhiteDwarf_M,
    WhiteDwarf_S,
    BlackHole_M,
    BlackHole2_S,
    // Bodies: frame 0 the body, frame 1 the off-view marker.
    Object01_S,
    Object02_S,
    Object03_S,
    Object04_S,
    Satelite_S,
    Commet_S,
    Asteroid_S,
    // Arena furniture.
    WormHole_S,
    Deflector_S,
    Starfield_S,
    // Heads-up display.
    deflector_s,
    Home_S,
    Home2_S,
    Dial_S,
    QueueBack_S,
    BarFrame_S,
    P_type_1,
    P_type_2,
    P_type_3,
    P_type_4,
    WormHole2,
    Button_Object01_S,
    Button_Object01_Sel_S,
    Button_Object02_S,
    Button_Object02_Sel_S,
    Button_Object03_S,
    Button_Object03_Sel_S,
    Button_Object04_S,
    Button_Object04_Sel_S,
    Button_Satelite_S,
    Button_Commet_S,
    Button_Commet_Sel_S,
    Button_planet01_S,
    Button_planet01_Sel_S,
    Button_RedGiant_S,
    Button_RedDwarf_S,
    Button_WhiteDwarf_S,
    Button_BlackHole_S,
    StartButton_S,
    // Deflector-defence arena.
    Def_ControllerBar_S,
    Def_ControllerPad_S,
    DeflectorRed_S,
    DeflectorGreen_S,
    Drop_on,
    Drop_off,
    // Main menu.
    MenuBackground_S,
    Game1Icon_S,
    Game2Icon_S,
    Destruct_S,
    DestructPressed_S,
    checkBox_on,
    checkBox_off,
    Vibrate2_On,
    Vibrate2_Off,
    VibrateCard_S,
    ColourField_S,
    SliderKnob_S,
    MenuButton2,
    MenuButtonPressed,
    // Name keypad.
    KeyPad_S,
    KeyPad_bkgnd,
    kpad_display,
    key_S,
    KeyUp_S,
    KeyDown_S,
    // Manual and help screens.
    manual_S,
    HighScore_S,
    BackButton,
    Game1Picture_S,
    Game2Picture_S,
    Count
};

struct SpriteInfo {
    SpriteId id;
    std::string_view file; // assets/sprites/<file>.svg
    int width;             // one frame, pixels
    int height;
    int frames;
    double originX; // pixels from the frame's top-left corner
    double originY;
};

// Indexed by SpriteId.
extern const std::array<SpriteInfo, static_cast<std::size_t>(SpriteId::Count)> kSprites;

inline const SpriteInfo& spriteInfo(SpriteId id) { return kSprites[static_cast<std::size_t>(id)]; }

} // namespace platform

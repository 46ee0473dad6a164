/*
 * Holds the drawing data of the sprites, one row per SpriteId, and publishes it as kSprites. The
 * rows are written in a constexpr array private to this file, checked against the order of the ids
 * while compiling, then copied, so that an id used as an index finds its row without a search. The
 * last two numbers of a row are the point the image is drawn about: 80, 80 is the middle of a 160
 * by 160 star, 0, 0 a top-left corner. A star of radius 50 spans 100 of those 160, leaving 30 on
 * each side.
 */
#include "platform/sprites.h"

namespace platform {
namespace {
using S = SpriteId;

// Stars and bodies are drawn about their centre (their physics origin); menu
// and HUD images from their top-left corner, which their hit tests assume.
// Star sprites are drawn for a star of radius 50 and scaled by the star.
constexpr std::array<SpriteInfo, static_cast<std::size_t>(S::Count)> table{{
    {S::None, "", 0, 0, 1, 0, 0},
    {S::planet01_S, "planet01", 160, 160, 1, 80, 80},
    {S::RedGiantKind_S, "red_giant_kind", 160, 160, 1, 80, 80},
    {S::RedDwarf_S, "red_dwarf", 160, 160, 1, 80, 80},
    {S::WhiteDwarfKind_S, "white_dwarf_kind", 160, 160, 1, 80, 80},
    {S::BlackHoleKind_S, "black_hole_kind", 160, 160, 1, 80, 80},
    {S::Star_M, "star_m", 160, 160, 1, 80, 80},
    {S::RedGiant2_S, "red_giant2", 160, 160, 1, 80, 80},
    {S::RedGiant_M, "red_giant_m", 160, 160, 1, 80, 80},
    {S::RedGiant_S, "red_giant", 160, 160, 1, 80, 80},
    {S::WhiteDwarf_M, "white_dwarf_m", 160, 160, 1, 80, 80},
    {S::WhiteDwarf_S, "white_dwarf", 160, 160, 1, 80, 80},
    {S::BlackHole_M, "black_hole_m", 160, 160, 1, 80, 80},
    {S::BlackHole2_S, "black_hole2", 160, 160, 1, 80, 80},
    {S::Object01_S, "object01", 32, 32, 2, 16, 16},
    {S::Object02_S, "object02", 48, 48, 2, 24, 24},
    {S::Object03_S, "object03", 96, 96, 2, 48, 48},
    {S::Object04_S, "object04", 64, 64, 2, 32, 32},
    {S::Satelite_S, "satelite", 112, 112, 2, 56, 56},
    {S::Commet_S, "commet", 32, 32, 2, 0, 0},
    {S::Asteroid_S, "asteroid", 16, 16, 2, 8, 8},
    {S::WormHole_S, "wormhole", 128, 128, 12, 64, 64},
    {S::Deflector_S, "deflector", 10, 8, 1, 0, 0},
    {S::Starfield_S, "starfield", 1024, 1024, 1, 0, 0},
    {S::deflector_s, "credit", 16, 16, 1, 0, 0},
    {S::Home_S, "home", 32, 32, 1, 0, 0},
    {S::Home2_S, "home2", 32, 32, 1, 0, 0},
    {S::Dial_S, "dial", 32, 32, 1, 0, 0},
    {S::QueueBack_S, "queue_back", 32, 232, 1, 0, 0},
    {S::BarFrame_S, "bar_frame", 36, 40, 1, 0, 0},
    {S::P_type_1, "p_type_1", 16, 16, 2, 0, 0},
    {S::P_type_2, "p_type_2", 16, 16, 2, 0, 0},
    {S::P_type_3, "p_type_3", 16, 16, 2, 0, 0},
    {S::P_type_4, "p_type_4", 16, 16, 2, 0, 0},
    {S::WormHole2, "wormhole2", 16, 16, 1, 0, 0},
    {S::Button_Object01_S, "button_object01", 32, 32, 1, 0, 0},
    {S::Button_Object01_Sel_S, "button_object01_sel", 32, 32, 1, 0, 0},
    {S::Button_Object02_S, "button_object02", 32, 32, 1, 0, 0},
    {S::Button_Object02_Sel_S, "button_object02_sel", 32, 32, 1, 0, 0},
    {S::Button_Object03_S, "button_object03", 32, 32, 1, 0, 0},
    {S::Button_Object03_Sel_S, "button_object03_sel", 32, 32, 1, 0, 0},
    {S::Button_Object04_S, "button_object04", 32, 32, 1, 0, 0},
    {S::Button_Object04_Sel_S, "button_object04_sel", 32, 32, 1, 0, 0},
    {S::Button_Satelite_S, "button_satelite", 32, 32, 1, 0, 0},
    {S::Button_Commet_S, "button_commet", 32, 32, 1, 0, 0},
    {S::Button_Commet_Sel_S, "button_commet_sel", 32, 32, 1, 0, 0},
    {S::Button_planet01_S, "button_planet01", 32, 32, 1, 0, 0},
    {S::Button_planet01_Sel_S, "button_planet01_sel", 32, 32, 1, 0, 0},
    {S::Button_RedGiant_S, "button_red_giant", 32, 32, 1, 0, 0},
    {S::Button_RedDwarf_S, "button_red_dwarf", 32, 32, 1, 0, 0},
    {S::Button_WhiteDwarf_S, "button_white_dwarf", 32, 32, 1, 0, 0},
    {S::Button_BlackHole_S, "button_black_hole", 32, 32, 1, 0, 0},
    {S::StartButton_S, "start_button", 120, 48, 1, 0, 0},
    // The deflector arena's slider bars run along the overlay's bottom; a knob
    // is drawn about its x, straddling its bar.
    {S::Def_ControllerBar_S, "def_controller_bar", 250, 16, 2, 0, 0},
    {S::Def_ControllerPad_S, "def_controller_pad", 24, 32, 2, 12, 8},
    // The paddles: a slab drawn diagonally in a square, about its centre.
    {S::DeflectorRed_S, "deflector_red", 208, 208, 1, 104, 104},
    {S::DeflectorGreen_S, "deflector_green", 208, 208, 1, 104, 104},
    {S::Drop_on, "drop_on", 32, 32, 2, 0, 0},
    {S::Drop_off, "drop_off", 32, 32, 2, 0, 0},
    {S::MenuBackground_S, "menu_background", 2560, 1024, 1, 0, 0},
    {S::Game1Icon_S, "game1_icon", 128, 128, 1, 0, 0},
    {S::Game2Icon_S, "game2_icon", 128, 128, 1, 0, 0},
    {S::Destruct_S, "destruct", 128, 128, 1, 0, 0},
    {S::DestructPressed_S, "destruct_pressed", 128, 128, 1, 0, 0},
    {S::checkBox_on, "checkbox_on", 20, 20, 1, 0, 0},
    {S::checkBox_off, "checkbox_off", 20, 20, 1, 0, 0},
    {S::Vibrate2_On, "vibrate_on", 64, 64, 1, 0, 0},
    {S::Vibrate2_Off, "vibrate_off", 64, 64, 1, 0, 0},
    {S::VibrateCard_S, "vibrate_card", 124, 86, 1, 0, 0},
    {S::ColourField_S, "colour_field", 96, 24, 1, 0, 0},
    // Drawn about its centre, the value's line on the slider; its grip (the box
    // from its position grown by 15 on every side) still covers all of it.
    {S::SliderKnob_S, "slider_knob", 28, 12, 1, 14, 6},
    {S::MenuButton2, "menu_button", 100, 60, 1, 0, 0},
    {S::MenuButtonPressed, "menu_button_pressed", 100, 60, 1, 0, 0},
    {S::KeyPad_S, "keypad_grip", 160, 32, 1, 0, 0},
    {S::KeyPad_bkgnd, "keypad_background", 160, 220, 1, 0, 0},
    {S::kpad_display, "keypad_display", 135, 25, 1, 0, 0},
    {S::key_S, "key", 40, 40, 1, 0, 0},
    {S::KeyUp_S, "key_up", 40, 40, 1, 0, 0},
    {S::KeyDown_S, "key_down", 40, 40, 1, 0, 0},
    {S::manual_S, "manual", 128, 128, 1, 0, 0},
    {S::HighScore_S, "high_score", 256, 128, 1, 0, 0},
    {S::BackButton, "back_button", 100, 20, 1, 0, 0},
    {S::Game1Picture_S, "game1_picture", 130, 130, 1, 0, 0},
    {S::Game2Picture_S, "game2_picture", 130, 130, 1, 0, 0},
}};

// Compares each row's id, as a number, with the row's position. A row left out shifts all that
// follow: without RedDwarf_S, the row of WhiteDwarfKind_S would sit at 3 while its id is 4, and
// the check fails there. Two swapped rows fail at the first of them, and a repeated row fails
// because one id cannot equal two positions.
constexpr bool tableInOrder() {
    // The array's size is SpriteId::Count, not the number of rows written. Surplus rows do not
    // compile at all; rows missing at the end are filled with default values, which pass only
    // where their id happens to equal the position.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (static_cast<std::size_t>(table[i].id) != i) return false;
    return true;
}
// Stops the build on a misplaced row, which would otherwise show up only as one sprite drawn with
// another's file and size. The check looks at ids alone: a wrong size or drawing point in a row
// still compiles.
static_assert(tableInOrder(), "kSprites rows must follow the SpriteId order");
} // namespace

// The copy is made from a constant, so it is filled in before any start-up code that runs in other
// files could read it. A new sprite needs its enumerator ahead of Count and its row at the same
// place in the table.
const std::array<SpriteInfo, static_cast<std::size_t>(SpriteId::Count)> kSprites = table;

} // namespace platform

#pragma once
// Every global value of the game. One record per Game; handlers reach it as
// g(). The rules name globals by these names.
//
// Each global's start value, who sets it when the main menu is entered, and
// its name for --dump and --set are one row of the table in game_globals.cpp.

#include "core/instance_id.h"
#include "platform/physics.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace core {

using IdList = std::vector<InstanceId>;

struct GameGlobals {
    // Every global at its start value (the table in game_globals.cpp).
    GameGlobals();

    // Scene, mode and handles.
    double room_select;
    double selected;
    double world_config;
    double finished;
    double endgame;
    InstanceId RTDM_id;
    InstanceId GUI_id; // names no instance until the palette bar exists
    InstanceId numPad;
    double bkg_disable;
    double hs_done;

    // World and difficulty.
    double usert_room_width;
    double usert_room_height;
    double small_world;
    double large_world;
    double massive_world;
    double num_asteroids;
    double max_asteroids;
    double asteroid_mult;
    double uset_asteroid_shower_time; // seconds
    double usert_spawn_delay;        // frames

    // Bodies and physics.
    double G_Const;
    double p01_mass;
    double p02_mass;
    double p03_mass;
    double p04_mass;
    double p05_mass;
    double p08_mass;
    double num_orbitors;
    double xv; // pixels per second
    double yv;
    double ixmax;

    // Registries.
    IdList planetList;
    IdList obj1List;
    IdList obj2List;
    IdList obj3List;
    IdList obj4List;
    IdList obj5List;
    IdList commetList;
    std::vector<platform::FixtureId> fix_ids;

    // Score, credits and rounds.
    double game_score;
    double max_credits;
    double credits_used;
    double cycles;
    double cycle_last;
    double credits_last;
    InstanceId last_id;

    // View, overlay and display.
    double view_;
    double view_wmax;
    double view_wmin;
    double screen_ratio;
    double view_hmax;
    double view_hmin;
    double gui_width;
    double gui_height;

    // Gestures.
    double x_0, y_0;
    double x_1, y_1;
    double x_2, y_2;
    double samples;
    double ticker2;
    double d_tap;
    double dtap_num;
    double init_dist_m1m2;
    double delta_dist_m1m2;
    double gmx3, gmy3;
    double deltay;
    double rate;

    // Appearance and sound settings (packed colours, flags).
    double bk_colour1;
    double c_colour1;
    double obj_colour;
    double c_objects;
    double obj_colour2;
    double c_objects2;
    double def_colour;
    double c_deflector;
    double gred_idx, ggreen_idx, gblue_idx;
    double set_red, set_green, set_blue;
    double sound;
    double vibrate;
    // 1 while the menu's "AIM" box is on: a launch being dragged shows the
    // path the body would take. Drawing only.
    double aim_preview;

    // "GAME OVER" anchor.
    double gmo_posx;
    double gmo_posy;
    double gmo_step;
    double gmo_dir;

    // Name keypad.
    IdList v_keyIDs;
    double v_keyscale;
};

// Who gives a global its start value when the main menu is entered.
enum class Reset {
    Start,         // GlobalvarDec
    GlobalsStep2,  // the Globals kind, right after GlobalvarDec
    GlobalsStep7,  // the Globals kind, after reading the display
    Display,       // the Globals kind, from the display's size, every frame
    SceneWidth,    // GlobalvarDec: the width of the scene being entered
    ByItsPart,     // kept: first set by the part of the game that uses it
};

// One row per global: its name for dumps and --set, where it lives, its start
// value and its reset rule.
struct GlobalNumber {
    std::string_view name;
    double GameGlobals::*member;
    double start;
    Reset reset;
};
struct GlobalHandle {
    std::string_view name;
    InstanceId GameGlobals::*member;
    std::uint64_t start; // a raw handle: 0 and 1010 name no instance
    Reset reset;
};
struct GlobalList {
    std::string_view name;
    IdList GameGlobals::*member;
    Reset reset; // Start: a new, empty list
};

std::span<const GlobalNumber> globalNumbers();
std::span<const GlobalHandle> globalHandles();
std::span<const GlobalList> globalLists();

// Sets every global whose rule is `reset` to its start value (lists: empty).
void applyStartValues(GameGlobals& g, Reset reset);

// A flag counts as set above 0.5.
constexpr bool isSet(double flag) { return flag > 0.5; }

} // namespace core

#pragma once
// Every global value of the game, with its start value. One record per Game;
// handlers reach it as g(). The rules name globals by these names.
//
// Start values here are those of GlobalvarDec; the Globals kind's create
// handler sets the rest when the main menu is entered (globals_kind.cpp).

#include "core/instance_id.h"
#include "platform/physics.h"

#include <span>
#include <string_view>
#include <vector>

namespace core {

using IdList = std::vector<InstanceId>;

struct GameGlobals {
    // Scene, mode and handles.
    double room_select = 0;
    double selected = 0;
    double world_config = 0;
    double finished = 0;
    double endgame = 0;
    InstanceId RTDM_id{};
    InstanceId GUI_id{1010}; // names no instance until the palette bar exists
    InstanceId numPad{0};
    double bkg_disable = 0;
    double hs_done = 0;

    // World and difficulty.
    double usert_room_width = 15360;
    double usert_room_height = 15360;
    double small_world = 1;
    double large_world = 0;
    double massive_world = 0;
    double num_asteroids = 10;
    double max_asteroids = 2000;
    double asteroid_mult = 1;
    double uset_asteroid_shower_time = 0; // seconds
    double usert_spawn_delay = 45;        // frames

    // Bodies and physics.
    double G_Const = 0.06673;
    double p01_mass = 306;
    double p02_mass = 2070;
    double p03_mass = 21744;
    double p04_mass = 466636;
    double p05_mass = 175;
    double p08_mass = 30075;
    double num_orbitors = 0;
    double xv = 0; // pixels per second
    double yv = 0;
    double ixmax = 0;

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
    double game_score = 0;
    double max_credits = 15;
    double credits_used = 0;
    double cycles = 0;
    double cycle_last = 0;
    double credits_last = 0;
    InstanceId last_id{};

    // View, overlay and display.
    double view_ = 0;
    double view_wmax = 0;
    double view_wmin = 512;
    double screen_ratio = 0;
    double view_hmax = 0;
    double view_hmin = 0;
    double gui_width = 1280;
    double gui_height = 720;

    // Gestures.
    double x_0 = 0, y_0 = 0;
    double x_1 = 0, y_1 = 0;
    double x_2 = 0, y_2 = 0;
    double samples = 1;
    double ticker2 = 0;
    double d_tap = 0;
    double dtap_num = 1;
    double init_dist_m1m2 = 0;
    double delta_dist_m1m2 = 0;
    double gmx3 = 0, gmy3 = 0;
    double deltay = 0;
    double rate = 0;

    // Appearance and sound settings (packed colours, flags).
    double bk_colour1 = 0;
    double c_colour1 = 0;
    double obj_colour = 0;
    double c_objects = 0;
    double obj_colour2 = 0;
    double c_objects2 = 0;
    double def_colour = 0;
    double c_deflector = 0;
    double gred_idx = 0, ggreen_idx = 0, gblue_idx = 0;
    double set_red = 0, set_green = 0, set_blue = 0;
    double sound = 0;
    double vibrate = 0;
    // 1 while the menu's "AIM" box is on: a launch being dragged shows the
    // path the body would take. Drawing only.
    double aim_preview = 0;

    // "GAME OVER" anchor.
    double gmo_posx = 0;
    double gmo_posy = 0;
    double gmo_step = 50;
    double gmo_dir = 0;

    // Name keypad.
    IdList v_keyIDs;
    double v_keyscale = 1;
};

// The numeric globals by name, for dumps and for --set.
struct GlobalNumber {
    std::string_view name;
    double GameGlobals::*member;
};
struct GlobalHandle {
    std::string_view name;
    InstanceId GameGlobals::*member;
};
struct GlobalList {
    std::string_view name;
    IdList GameGlobals::*member;
};

std::span<const GlobalNumber> globalNumbers();
std::span<const GlobalHandle> globalHandles();
std::span<const GlobalList> globalLists();

// A flag counts as set above 0.5.
constexpr bool isSet(double flag) { return flag > 0.5; }

} // namespace core

#include "core/globals_kind.h"

#include "core/game.h"

namespace core {
namespace {

// Display height / width and the view limits that follow from it.
void updateDisplayRatio(Game& game) {
    GameGlobals& g = game.globals();
    const platform::DisplaySize display = game.displaySize();
    g.screen_ratio = display.width > 0 ? static_cast<double>(display.height) / display.width : 0;
    g.view_hmax = g.screen_ratio * g.view_wmax;
    g.view_hmin = g.screen_ratio * g.view_wmin;
}

} // namespace

void GlobalvarDec(Game& game) {
    GameGlobals& g = game.globals();
    GameGlobals fresh;
    // Set by the Globals kind right after this call.
    fresh.hs_done = g.hs_done;
    fresh.xv = g.xv;
    fresh.yv = g.yv;
    fresh.ixmax = g.ixmax;
    fresh.cycles = g.cycles;
    fresh.cycle_last = g.cycle_last;
    fresh.credits_last = g.credits_last;
    fresh.view_hmax = g.view_hmax;
    fresh.view_hmin = g.view_hmin;
    fresh.gui_width = g.gui_width;
    fresh.gui_height = g.gui_height;
    fresh.deltay = g.deltay;
    fresh.rate = g.rate;
    fresh.gmo_step = g.gmo_step;
    fresh.gmo_dir = g.gmo_dir;
    fresh.bk_colour1 = g.bk_colour1;
    fresh.c_colour1 = g.c_colour1;
    fresh.obj_colour = g.obj_colour;
    fresh.c_objects = g.c_objects;
    fresh.obj_colour2 = g.obj_colour2;
    fresh.c_objects2 = g.c_objects2;
    fresh.def_colour = g.def_colour;
    fresh.c_deflector = g.c_deflector;
    fresh.gred_idx = g.gred_idx;
    fresh.ggreen_idx = g.ggreen_idx;
    fresh.gblue_idx = g.gblue_idx;
    fresh.set_red = g.set_red;
    fresh.set_green = g.set_green;
    fresh.set_blue = g.set_blue;
    fresh.sound = g.sound;
    fresh.vibrate = g.vibrate;
    // First set by the parts of the game that use them.
    fresh.endgame = g.endgame;
    fresh.RTDM_id = g.RTDM_id;
    fresh.last_id = g.last_id;
    fresh.gmo_posx = g.gmo_posx;
    fresh.gmo_posy = g.gmo_posy;
    fresh.v_keyscale = g.v_keyscale;
    fresh.v_keyIDs = std::move(g.v_keyIDs);
    g = std::move(fresh); // the registries are new and empty
    g.screen_ratio = 0;
    g.view_wmax = game.world().width;
}

void Globals::onCreate() {
    Game& game = this->game();
    GameGlobals& g = this->g();
    GlobalvarDec(game);
    g.xv = 0;
    g.ixmax = 0;
    g.yv = 0;
    g.gui_width = 1280;
    g.gui_height = 720;
    g.deltay = 0;
    g.rate = 0;
    // Double taps always arrive as pointer 0's secondary button on every
    // backend, and drawing always goes straight to the window.
    game.reseedRandom();
    updateDisplayRatio(game);
    g.hs_done = 0;
    g.gmo_step = 50;
    g.gmo_dir = 0;
    g.cycles = 0;
    g.cycle_last = 0;
    g.credits_last = 0;
    g.bk_colour1 = 0;
    g.c_colour1 = 0;
    g.obj_colour = 0;
    g.c_objects = 0;
    g.obj_colour2 = 0;
    g.c_objects2 = 0;
    g.def_colour = 0;
    g.c_deflector = 0;
    g.gred_idx = 0;
    g.ggreen_idx = 0;
    g.gblue_idx = 0;
    g.set_red = 0;
    g.set_green = 0;
    g.set_blue = 0;
    g.sound = 0;
    g.vibrate = 0;
    // Dates are shown in the device's local time zone (the system's default).
    game.platform().system.disablePowerSaving();
}

void Globals::onUpdate() { updateDisplayRatio(game()); }

} // namespace core

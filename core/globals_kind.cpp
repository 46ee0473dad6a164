#include "core/globals_kind.h"

#include "core/game.h"

namespace core {

void updateDisplayRatio(Game& game) {
    GameGlobals& g = game.globals();
    const platform::DisplaySize display = game.displaySize();
    g.screen_ratio = display.width > 0 ? static_cast<double>(display.height) / display.width : 0;
    g.view_hmax = g.screen_ratio * g.view_wmax;
    g.view_hmin = g.screen_ratio * g.view_wmin;
}

void GlobalvarDec(Game& game) {
    GameGlobals& g = game.globals();
    applyStartValues(g, Reset::Start); // the registries are new and empty
    g.view_wmax = game.world().width;
}

void Globals::onCreate() {
    Game& game = this->game();
    GameGlobals& g = this->g();
    GlobalvarDec(game);
    applyStartValues(g, Reset::GlobalsStep2);
    // Double taps always arrive as pointer 0's secondary button on every
    // backend, and drawing always goes straight to the window.
    game.reseedRandom();
    updateDisplayRatio(game);
    applyStartValues(g, Reset::GlobalsStep7);
    // Dates are shown in the device's local time zone (the system's default).
    game.platform().system.disablePowerSaving();
}

void Globals::onUpdate() { updateDisplayRatio(game()); }

} // namespace core

/*
 * Refits the shown scene to a display that has changed size. Each handler calls updateDisplayRatio
 * first, since the view and limits worked out after it depend on the new shape, and then the view
 * is changed in place. The arena handler does the most: it notes the old view and limit, replaces
 * the limits, resizes the overlay and the bars, and rebuilds the view from what it noted.
 */
#include "scenes/scene_resize.h"

#include "controls/arena_view.h"
#include "core/globals_kind.h"
#include "deflector/deflector_bars.h"
#include "hud/draw_gui.h"
#include "menu/home_button.h"
#include "menu/menu_button.h"

namespace scenes {
namespace {

// The view shows the overlay's rectangle from the world's corner (the
// keypad's view once a game is over).
bool showsOverlay(const platform::View& view, double overlayWidth, double overlayHeight) {
    return view.x == 0 && view.y == 0 && view.width == overlayWidth && view.height == overlayHeight;
}

} // namespace

void menuResized(core::Game& game, platform::DisplaySize /*before*/) {
    core::updateDisplayRatio(game);
    menu::fitMenuToDisplay(game.world());
}

void arenaResized(core::Game& game, platform::DisplaySize /*before*/) {
    core::GameGlobals& g = game.globals();
    core::World& world = game.world();
    const platform::View old = world.view;
    const double oldWidthLimit = g.view_wmax;
    // Asked before sizeOverlay runs: afterwards the old view would be compared with the new
    // overlay size, and the keypad's view would be missed.
    const bool keypadView = showsOverlay(old, game.overlayWidth(), game.overlayHeight());

    core::updateDisplayRatio(game);
    const controls::ZoomLimits limits = controls::arenaZoomLimits(world.width, g.screen_ratio);
    g.view_wmax = limits.wmax;
    g.view_hmax = limits.hmax;
    world.forEach<hud::DrawGUI_O>([](hud::DrawGUI_O& gui) { gui.sizeOverlay(); });
    world.forEach<deflector::DeflectorBarL_sO>([](deflector::DeflectorBar& bar) { bar.fitToOverlay(); });
    world.forEach<deflector::DeflectorBarR_sO>([](deflector::DeflectorBar& bar) { bar.fitToOverlay(); });

    platform::View& view = world.view;
    view.portWidth = limits.wmax / 8;
    view.portHeight = limits.hmax / 8;
    if (keypadView) {
        view.width = game.overlayWidth();
        view.height = game.overlayHeight();
        return;
    }
    // The zoom is a share of the widest view: 3840 of an old limit of 7680 gives 0.5, so a new
    // limit of 9600 gives a width of 4800. Without a usable old width or limit it falls back to 2,
    // twice the limits.
    const double zoom = oldWidthLimit > 0 && old.width > 0 ? old.width / oldWidthLimit : 2;
    const double centreX = old.x + old.width / 2;
    const double centreY = old.y + old.height / 2;
    view.width = zoom * limits.wmax;
    view.height = zoom * limits.hmax;
    view.x = centreX - view.width / 2;
    view.y = centreY - view.height / 2;
}

void helpScreenResized(core::Game& game, platform::DisplaySize /*before*/) {
    core::updateDisplayRatio(game); // view_hmax follows view_wmax in the new shape
    platform::View& view = game.world().view;
    const double r = game.globals().screen_ratio;
    view.height = view.width * r;
    view.portHeight = view.portWidth * r;
    menu::HomeButton_O::sizeOverlay(game);
}

} // namespace scenes

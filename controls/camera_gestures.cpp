#include "controls/camera_gestures.h"

#include "controls/arena_view.h"

#include "core/game.h"
#include "core/game_math.h"
#include "core/geometry.h"

#include <algorithm>
#include <cmath>

namespace controls {
namespace {

// The pinch and pan latch clears 10 frames after the last release (only the
// director's alarm 1 acts on it).
constexpr int kLatchFrames = 10;
// Tolerance of the zoom limits, in world units.
constexpr double kSlack = 0.01;
// How much narrower one wheel notch makes the view.
constexpr double kWheelStep = 0.85;

// Adds `delta` to a view extent while it is within [least, 2 * most], then
// holds it to those limits.
double zoomExtent(double extent, double delta, double least, double most) {
    if (extent - kSlack <= 2 * most && extent >= least) extent += delta;
    if (extent - kSlack > 2 * most) extent = 2 * most;
    if (extent - kSlack < least) extent = least;
    return extent;
}

bool widerThanTheRules(const core::GameGlobals& g) { return g.screen_ratio > 0 && g.screen_ratio < kWidestRuleRatio; }

} // namespace

void ZoomNscroll(core::Instance& caller) {
    core::Game& game = caller.game();
    core::GameGlobals& g = game.globals();
    platform::View& view = game.world().view;

    if (game.pressed(1)) {
        game.stopHapticIfVibrating();
        g.dtap_num = 0;
        g.init_dist_m1m2 = core::pointDistance(game.pointerWorld(0), game.pointerWorld(1));
    }
    if (game.held(1)) {
        if (g.init_dist_m1m2 > 0)
            g.delta_dist_m1m2 = g.init_dist_m1m2 - core::pointDistance(game.pointerWorld(0), game.pointerWorld(1));
        view.width = zoomExtent(view.width, g.delta_dist_m1m2, g.view_wmin, g.view_wmax);
        view.height = zoomExtent(view.height, g.screen_ratio * g.delta_dist_m1m2, g.view_hmin, g.view_hmax);
        if (game.pressed(1)) {
            const core::Vec2 anchor = game.pointerWorld(1);
            g.gmx3 = anchor.x;
            g.gmy3 = anchor.y;
        }
        // Read after the zoom, so the anchor comes back under the finger.
        const core::Vec2 finger = game.pointerWorld(1);
        view.x += g.gmx3 - finger.x;
        view.y += g.gmy3 - finger.y;
        g.ticker2 = 1;
    }
    if (game.released(0) || game.released(1)) {
        caller.setAlarm(1, kLatchFrames);
        g.init_dist_m1m2 = 0;
    }
}

void CheckDoubleTap(core::Game& game) { game.globals().d_tap = game.pointer(0).secondaryPressed ? 1 : 0; }

void doubleTapZoom(core::Game& game) {
    core::GameGlobals& g = game.globals();
    platform::View& view = game.world().view;
    const core::Vec2 tap = game.pointerWorld(0); // before the view changes
    const double w = g.view_wmax;
    const double h = g.view_hmax;
    switch (static_cast<int>(std::lround(g.dtap_num))) {
    case 0: // the whole world with a margin
        view.width = 2 * w;
        view.height = 2 * h;
        // Centred across the world: on a display wider than 16:9 the limits
        // are wider than the world (controls/arena_view.h).
        view.x = widerThanTheRules(g) ? game.world().width / 2 - w : -w / 2;
        view.y = -h / 16;
        g.dtap_num = 1;
        break;
    case 1: // full width, centred on the tap
        view.width = w;
        view.height = h;
        view.x = tap.x - w / 2;
        view.y = tap.y - h / 2;
        g.dtap_num = 2;
        break;
    case 2: // half width, centred on the tap
        view.width = w / 2;
        view.height = h / 2;
        view.x = tap.x - w / 4;
        view.y = tap.y - h / 4;
        g.dtap_num = 0;
        break;
    default: break;
    }
}

void ScrollVert(core::Game& game) {
    core::GameGlobals& g = game.globals();
    platform::View& view = game.world().view;
    if (game.pressed(0)) g.gmy3 = game.pointerWorld(0).y;
    if (game.held(0)) {
        g.deltay = g.gmy3 - game.pointerWorld(0).y;
        g.rate = std::abs(g.deltay / 10);
        view.y += g.deltay;
    }
    if (!game.held(0) && g.rate > 0) {
        view.y += g.deltay - g.rate;
        g.rate -= 2;
    }
    if (game.released(0)) g.init_dist_m1m2 = 0;
    const double bottom = game.world().height - 200;
    if (view.y > bottom) {
        view.y = bottom;
        g.rate = 0;
    }
    if (view.y < -150) {
        view.y = -150;
        g.rate = 0;
    }
    g.ticker2 = 1;
}

void wheelZoom(core::Game& game, double notches, platform::Vec2 windowAt) {
    if (!std::isfinite(notches) || notches == 0) return;
    const core::GameGlobals& g = game.globals();
    const platform::DisplaySize display = game.displaySize();
    if (display.width <= 0 || display.height <= 0) return;
    platform::View& view = game.world().view;
    const double least = g.view_wmin;
    const double most = std::max(least, 2 * g.view_wmax);
    const double width = std::clamp(view.width * core::pow(kWheelStep, notches), least, most);
    // Where the cursor lies across the window, 0 to 1 each way.
    const double fx = windowAt.x / display.width;
    const double fy = windowAt.y / display.height;
    const double height = width * g.screen_ratio;
    view.x += fx * (view.width - width);
    view.y += fy * (view.height - height);
    view.width = width;
    view.height = height;
}

} // namespace controls

#include "controls/launch.h"

#include "core/game.h"
#include "core/game_math.h"
#include "core/geometry.h"

#include <cmath>

namespace controls {
namespace {

using core::GameGlobals;

struct LaunchMass {
    double selected;
    double GameGlobals::*mass;
};

constexpr std::array<LaunchMass, 6> kLaunchMasses{{
    {0, &GameGlobals::p01_mass},
    {1, &GameGlobals::p02_mass},
    {2, &GameGlobals::p03_mass},
    {3, &GameGlobals::p04_mass},
    {8, &GameGlobals::p08_mass},
    {9, &GameGlobals::p05_mass},
}};

// Frames after a launch until the latch clears (the camera gestures then
// shorten it to their own 10 frames on the same release).
constexpr int kLaunchLatchFrames = 90;
constexpr int kLatchAlarm = 1;

// The push of a drag of `dist` pixels over `samples` frames, for a body of
// `mass`: speed v = dist / t, a = 2 sqrt(2 v) / t, F = 5 m a. A frame count
// that is not positive (only a hand-set `samples` can be) gives no push
// instead of an infinite one.
double launchForce(double mass, double dist, double samples) {
    if (!(samples > 0)) return 0;
    const double t = samples / core::Game::kFramesPerSecond;
    const double v = dist / t;
    const double a = 2 * std::sqrt(2 * v) / t;
    const double force = 5 * mass * a;
    return std::isfinite(force) ? force : 0;
}

} // namespace

std::optional<double> launchMass(const core::GameGlobals& g, double selected) {
    for (const LaunchMass& row : kLaunchMasses)
        if (row.selected == selected) return g.*row.mass;
    return std::nullopt;
}

std::optional<double> launchMass(const core::Instance& caller, double selected) {
    return launchMass(caller.g(), selected);
}

platform::Vec2 launchPush(double mass, platform::Vec2 from, platform::Vec2 to, double samples) {
    const double dir = core::degToRad(core::pointDirection(from.x, from.y, to.x, to.y));
    const double dist = core::pointDistance(from.x, from.y, to.x, to.y);
    const double force = launchForce(mass, dist, samples);
    return {force * core::cos(dir), -force * core::sin(dir)};
}

std::optional<PendingLaunch> pendingLaunch(core::Game& game) {
    const GameGlobals& g = game.globals();
    // The arenas whose director launches (scenes 1 and 4), while it still reads input.
    const double room = g.room_select;
    if (room <= 0 || (room >= 2 && room <= 3)) return std::nullopt;
    if (core::isSet(g.finished) || core::isSet(g.d_tap) || !game.world().exists(g.RTDM_id)) return std::nullopt;
    const std::optional<double> mass = launchMass(g, g.selected);
    if (!mass || core::isSet(g.ticker2) || g.max_credits <= 0 || !game.held(0)) return std::nullopt;
    return PendingLaunch{.selected = g.selected,
                         .at = game.pointerWorld(0),
                         .force = launchPush(*mass, {g.x_0, g.y_0}, {g.x_1, g.y_1}, g.samples),
                         .mass = *mass};
}

SpawnRequest touchDirection_x_y_(core::Instance& caller) {
    SpawnRequest result = kNoRequest;
    GameGlobals& g = caller.g();
    const core::Game& game = caller.game();
    const std::optional<double> mass = launchMass(caller, g.selected);
    if (!mass) return result;
    if (core::isSet(g.ticker2) || g.max_credits <= 0) return result;

    if (game.pressed(0)) {
        const core::Vec2 at = game.pointerWorld(0);
        g.x_0 = at.x;
        g.y_0 = at.y;
        g.samples = 1;
    }
    if (game.held(0)) {
        const core::Vec2 at = game.pointerWorld(0);
        g.x_1 = at.x;
        g.y_1 = at.y;
        g.samples += 1;
    }
    if (game.released(0)) {
        const core::Vec2 at = game.pointerWorld(0);
        g.x_2 = at.x;
        g.y_2 = at.y;
        const platform::Vec2 push = launchPush(*mass, {g.x_0, g.y_0}, {g.x_1, g.y_1}, g.samples);
        result = {g.selected, g.x_2, g.y_2, push.x, push.y};
        g.samples = 1;
        g.ticker2 = 1;
        caller.setAlarm(kLatchAlarm, kLaunchLatchFrames);
    }
    return result;
}

} // namespace controls

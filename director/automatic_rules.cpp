#include "director/automatic_rules.h"

#include "core/game.h"
#include "core/game_math.h"
#include "core/geometry.h"
#include "director/runtime_data_manager.h"

#include <array>
#include <cmath>

namespace director {
namespace {

using Director = RuntimeDataManager;

struct AutomaticRule {
    bool (*fires)(const Director& d, std::size_t smallPlanets);
    double kindCode;
    double minRadius; // the circle's radius is drawn in [minRadius, W/2 - 5]
    void (*rearm)(Director& d);
};

constexpr int kCometAlarm = 9;
constexpr int kCometWait = 300; // frames
constexpr int kLargePlanetAlarm = 0;
constexpr int kLargePlanetWait = 900;

constexpr std::array<AutomaticRule, 4> kRules{{
    // A comet while more than 5 small planets fly.
    {[](const Director& d, std::size_t small) { return small > 5 && !core::isSet(d.comet_drop); }, 9, 1500,
     [](Director& d) {
         d.comet_drop = 1;
         d.setAlarm(kCometAlarm, kCometWait);
     }},
    // A large planet while 8 or more do.
    {[](const Director& d, std::size_t small) { return small >= 8 && !core::isSet(d.lgplanet_drop); }, 2, 1000,
     [](Director& d) {
         d.lgplanet_drop = 1;
         d.setAlarm(kLargePlanetAlarm, kLargePlanetWait);
     }},
    // An extra-large planet each time the score passes its next threshold.
    {[](const Director& d, std::size_t) { return d.g().game_score > d.exlgplanet_score; }, 8, 1500,
     [](Director& d) {
         d.exlgplanet_score = d.g().game_score + static_cast<double>(d.game().random().irandomRange(50, 300));
     }},
    // A heavy body every 1000 points.
    {[](const Director& d, std::size_t) { return d.g().game_score > d.blkhole_score; }, 3, 2000,
     [](Director& d) { d.blkhole_score = d.g().game_score + 1000; }},
}};

constexpr double kEdgeMargin = 5;
constexpr double kMaxPush = 15;

// A random point on a circle of radius r around the world's centre, with a
// random push; the draws in the order r, angle, push x, push y.
void writeRequest(Director& d, const AutomaticRule& rule) {
    core::Random& random = d.game().random();
    const double w = d.world().width;
    const double h = d.world().height;
    const double r = static_cast<double>(random.irandomRange(rule.minRadius, w / 2 - kEdgeMargin));
    const double theta = core::degToRad(static_cast<double>(random.irandomRange(0, 360)));
    const double fx = static_cast<double>(random.irandomRange(-kMaxPush, kMaxPush));
    const double fy = static_cast<double>(random.irandomRange(-kMaxPush, kMaxPush));
    d.client_data = {rule.kindCode, w / 2 + r * core::cos(theta), h / 2 + r * core::sin(theta), fx, fy};
}

} // namespace

void runAutomaticRules(Director& director, std::size_t smallPlanets) {
    for (const AutomaticRule& rule : kRules) {
        if (!rule.fires(director, smallPlanets)) continue;
        writeRequest(director, rule);
        rule.rearm(director);
    }
}

} // namespace director

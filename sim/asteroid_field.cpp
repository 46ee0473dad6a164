/*
 * Keeps asteroids circling the stars in planetList. Belts, top-ups and showers share one path:
 * randomStar picks a star, placeBatch draws a distance, angle and multiplier for each asteroid,
 * and SetOrbit creates and pushes it. planetList must be tested for being empty before randomStar
 * runs. onAlarm raises asteroid_mult, and through batchSize that enlarges later top-ups as well as
 * showers.
 */
#include "sim/asteroid_field.h"

#include "core/field_writer.h"
#include "core/game.h"
#include "core/game_math.h"
#include "core/geometry.h"
#include "core/world.h"
#include "sim/bodies.h"

#include <cmath>

namespace sim {

using platform::Vec2;

namespace {

constexpr int kBelts = 3;
constexpr long kBeltSpread = 30;   // degrees of arc a starting belt covers
constexpr long kTopUpSpread = 15;  // a top-up batch
constexpr long kShowerSpread = 25; // a shower batch
constexpr long kSpinWidth = 50;    // multipliers of one batch lie in [o, o + 50]
constexpr double kShowerDepth = 150; // showers arrive up to this far inside w/2

} // namespace

void SetOrbit(core::World& world, core::InstanceId centre, double r, double theta, double mult) {
    const core::Instance* body = world.get(centre);
    if (body == nullptr) return;
    const core::GameGlobals& g = world.game().globals();
    const Vec2 c = body->centreOfMass();
    const double centreMass = body->mass();
    // Whole turns are taken off first, so 390 degrees places and pushes exactly
    // as 30 does.
    const double a = core::degToRad(std::fmod(theta, 360.0));
    auto& asteroid = world.create<Asteroid_CO>(c.x + r * core::cos(a), c.y + r * core::sin(a));
    asteroid.image_blend = core::isSet(g.obj_colour) ? static_cast<platform::Colour>(g.c_objects) : platform::kNoTint;
    // At r = 0 the attraction has no finite value and no sideways direction:
    // such an asteroid gets no push rather than an infinite one.
    if (r != 0 && mult != 0) {
        // The asteroid's own mass is a factor of the force, so it cancels in the acceleration:
        // light and heavy asteroids set off alike. At twice the distance the push is a quarter.
        const double f = mult * centreMass * asteroid.mass() * g.G_Const / (r * r);
        // With y down, theta 0 puts the asteroid right of the centre and this angle points down
        // the screen, which is clockwise. A negative mult makes f negative and turns the push
        // round.
        const double push = a + core::degToRad(90);
        if (std::isfinite(f)) asteroid.applyForceAtCentre({f * core::cos(push), f * core::sin(push)});
    }
    // gravityStep makes its scoring calls for bodies with has_score set, so an asteroid is pulled
    // without scoring.
    asteroid.has_score = 0;
}

// ---- Create_objs ----

void Create_objs::onCreate() {
    const core::GameGlobals& g = this->g();
    alarm2 = g.uset_asteroid_shower_time * core::Game::kFramesPerSecond;
    if (!g.planetList.empty()) {
        const core::InstanceId star = randomStar();
        const double w = world().width;
        const long perBelt = static_cast<long>(std::ceil(g.num_asteroids / kBelts));
        for (int belt = 0; belt < kBelts; ++belt) {
            auto& random = game().random();
            const long d = random.irandomRange(w / 4, w / 2);
            const long t = random.irandomRange(0, 360);
            // One draw sets the multipliers of the whole belt. With o = -20 they run from -20 to
            // 30, so one belt can hold asteroids going both ways.
            const long o = random.irandomRange(-100, 150);
            placeBatch(star, perBelt, [d] { return static_cast<double>(d); }, t, kBeltSpread, o);
        }
    }
    setAlarm(kShowerAlarm, alarm2);
}

void Create_objs::onLateUpdate() {
    const core::GameGlobals& g = this->g();
    if (g.planetList.empty()) return;
    const double count = static_cast<double>(world().count<Asteroid_CO>());
    // With num_asteroids 60 top-ups stop at 90. The count is taken before the batch, so at 89 with
    // asteroid_mult 2 another 60 are still placed, making 149.
    if (count >= g.num_asteroids + g.num_asteroids / 2) return;
    const core::InstanceId star = randomStar();
    auto& random = game().random();
    const long t = random.irandomRange(0, 360);
    const long o = random.irandomRange(-100, 100);
    const double w = world().width;
    placeBatch(star, batchSize(), [w] { return w / 2; }, t, kTopUpSpread, o);
}

void Create_objs::onAlarm(int alarm) {
    if (alarm != kShowerAlarm) return;
    core::GameGlobals& g = this->g();
    // With no star the timer stops for good.
    if (g.planetList.empty()) return;
    // Raised before batchSize is read, so this shower already has the new size; it rises even when
    // the cap below holds the shower back.
    if (g.asteroid_mult < kHighestMultiplier) g.asteroid_mult += 1;
    const core::InstanceId star = randomStar();
    auto& random = game().random();
    const long t = random.irandomRange(0, 360);
    const long o = random.irandomRange(-100, 100);
    // The cap is tested once: the batch may end above it.
    if (static_cast<double>(world().count<Asteroid_CO>()) < g.max_asteroids) {
        const double w = world().width;
        placeBatch(
            star, batchSize(), [&random, w] { return static_cast<double>(random.irandomRange(w / 2 - kShowerDepth, w / 2)); },
            t, kShowerSpread, o);
    }
    // An interval of 1200 goes to 700, then to 200, which is lifted to 500 and stays there.
    if (alarm2 > kShortestShowerInterval) alarm2 -= kShowerIntervalStep;
    if (alarm2 <= kShortestShowerInterval) alarm2 = kShortestShowerInterval;
    setAlarm(kShowerAlarm, alarm2);
}

void Create_objs::writeFields(core::FieldWriter& out) const { out.field("alarm2", alarm2); }

core::InstanceId Create_objs::randomStar() {
    const core::IdList& stars = g().planetList;
    const long index = game().random().irandomRange(0, static_cast<double>(stars.size()) - 1);
    return stars[static_cast<std::size_t>(index)];
}

template <class Distance>
void Create_objs::placeBatch(core::InstanceId star, long count, Distance&& distance, long t, long spread, long o) {
    auto& random = game().random();
    for (long i = 0; i < count; ++i) {
        const double d = distance();
        const long a = random.irandomRange(t, t + spread);
        const long k = random.irandomRange(o, o + kSpinWidth);
        // If the star no longer exists, each call does nothing, but the random draws are still
        // used up.
        SetOrbit(world(), star, d, a, k);
    }
}

long Create_objs::batchSize() const {
    const core::GameGlobals& g = this->g();
    return static_cast<long>(std::ceil(g.num_asteroids / 2 * g.asteroid_mult));
}

} // namespace sim

#include "sim/has_gravity.h"

#include "core/field_writer.h"
#include "core/game.h"
#include "sim/bodies.h"
#include "sim/body_kinds.h"
#include "sim/commet.h"
#include "sim/gravity.h"
#include "sim/gravity_sources.h"

#include <algorithm>
#include <array>

namespace sim {
namespace {

using core::GameGlobals;
using core::IdList;
using core::Kind;
using platform::makeColour;

// Wear by the partner's kind: a body with health left loses `loss`; one that
// has none left takes its own handle out of the partner kind's registry
// (a no-op unless it is of that kind). A small flash in either case.
struct ContactWear {
    Kind partner;
    double loss;
    IdList GameGlobals::*registry;
    platform::Colour flash;
};

constexpr std::array<ContactWear, 6> kContactWear{{
    {sim::Object01_CO::kKind, 0.5, &GameGlobals::obj1List, platform::kWhite},
    {sim::Object02_CO::kKind, 1.5, &GameGlobals::obj2List, platform::kWhite},
    {sim::Object03_CO::kKind, 5, &GameGlobals::obj3List, makeColour(128, 128, 128)},
    {sim::Object04_CO::kKind, 10, &GameGlobals::obj4List, platform::kWhite},
    {sim::Satelite_CO::kKind, 7, &GameGlobals::obj5List, platform::kWhite},
    {sim::Commet_CO::kKind, 1, &GameGlobals::commetList, platform::kWhite},
}};

const ContactWear* contactWear(Kind partner) {
    for (const ContactWear& row : kContactWear)
        if (row.partner == partner) return &row;
    return nullptr;
}

// Touching an asteroid: outside the first game it is worth points.
constexpr double kAsteroidHitScore = 20;
constexpr double kAsteroidHitLoss = 0.25;

// Where asteroids may fly: the world and a quarter of it beyond each edge.
struct MapBounds {
    double left, top, right, bottom;
    // A position exactly on the edge is on the map (and so is NaN).
    bool holds(double x, double y) const { return !(x < left || x > right || y < top || y > bottom); }
};

MapBounds mapOf(const core::World& w) {
    const double mx = w.width / 4;
    const double my = w.height / 4;
    return {-mx, -my, w.width + mx, w.height + my};
}

constexpr int kDestroyPriority = 1;
constexpr platform::Colour kLightYellow = makeColour(255, 255, 128);
constexpr platform::Colour kOrange = makeColour(255, 128, 0);

} // namespace

// ---- creation ----

void HasGravity_PO::onCreate() {
    asteroid_ = kind() == Asteroid_CO::kKind;
    const BodyKindInfo* info = bodyKindInfo(kind());
    if (info != nullptr && info->radius > 0) {
        setSprite(info->sprite);
        image_speed = 0; // frame 1 is the off-view marker, drawn by the front draw
        bindFixture(bodyFixture(*info));
    }
    has_score = 1;
    obj_health = 10;
    obj_num = 0;
    off_view = 0;
    asteroid_off_map = 0;
    if (isAsteroid())
        obj_num = 10;
    else
        allocateSectors();
    if (info != nullptr && info->massGlobal != nullptr) g().*info->massGlobal = mass();
}

void HasGravity_PO::allocateSectors() {
    const GameGlobals& globals = g();
    const std::size_t centres = globals.planetList.size() + globals.obj3List.size() + globals.obj4List.size();
    sectors.assign(4 * centres, 0);
}

void HasGravity_PO::growSectorsTo(double groups) {
    while (static_cast<double>(sectors.size() / 4) < groups) sectors.insert(sectors.end(), 4, 0);
}

// ---- every frame ----

void HasGravity_PO::onLateUpdate() {
    const bool asteroid = isAsteroid();
    if (!asteroid) growSectorsTo(g().num_orbitors);
    if (obj_health <= 0) {
        const core::Vec2 v = velocity();
        g().xv = v.x;
        g().yv = v.y;
        destroy();
        return;
    }
    if (!asteroid) {
        if (leftTheWorld()) {
            destroy();
            return;
        }
        updateOffView();
    } else if (leftTheMap()) {
        asteroid_off_map = 1;
        destroy();
        return;
    }
    gravityStep(*this);
}

// Nearly every asteroid is well, on the map and unscored, so that its late
// update only hands over the pull taken ahead for it, which changes nothing
// that the next asteroid's step looks at. The check that nothing has changed
// since the batch was read is then made once for a stretch of them (and
// again after each asteroid that goes the whole way).
void HasGravity_PO::onLateUpdateRun(const core::InstanceRun& run) {
    if (!isAsteroid()) {
        askForFlagsAhead(run);
        Instance::onLateUpdateRun(run);
        return;
    }
    const GravitySources& sources = world().scratch<GravitySources>();
    const MapBounds map = mapOf(world());
    const GravityBatch* batch = nullptr;
    bool checked = false;
    for (std::size_t k = 0; k < run.size(); ++k) {
        run.askAhead(k);
        auto& body = static_cast<HasGravity_PO&>(run[k]);
        if (!body.alive()) continue;
        if (body.obj_health > 0 && map.holds(body.x, body.y) && !core::isSet(body.has_score)) {
            if (!checked) {
                batch = sources.standingBatch(world());
                checked = true;
            }
            if (batch != nullptr) {
                const std::optional<GravityBatch::Taken> taken = batch->findListed(run.listedIndex(k), sources.epoch());
                if (taken) {
                    body.applyForceAtCentre({taken->sum.x, taken->sum.y});
                    continue;
                }
            }
        }
        body.onLateUpdate();
        checked = false;
    }
}

// The scoring bodies' steps come one after another, and each would wait for
// its flags' lines (they left the near caches since the last frame): a few
// bodies ahead, they are asked for now. The late update has asked for the
// lines of that instance that say where they are.
void HasGravity_PO::askForFlagsAhead(const core::InstanceRun& run) const {
    constexpr std::size_t kAhead = 4;
    const core::World& w = world();
    const std::size_t at = run.listedIndex(0) + kAhead;
    if (at >= w.listedCount()) return;
    const core::Instance& next = w.listedAt(at);
    if (!core::isKindOf(next.kind(), kKind)) return;
    const auto& body = static_cast<const HasGravity_PO&>(next);
    if (body.isAsteroid() || body.sectors.empty()) return;
    const std::uint8_t* flags = body.sectors.data();
    for (std::size_t line = 0; line < body.sectors.size(); line += 64) __builtin_prefetch(flags + line, 1);
}

bool HasGravity_PO::leftTheWorld() const {
    const core::World& w = world();
    return x < 0 || x > w.width || y < 0 || y > w.height;
}

bool HasGravity_PO::leftTheMap() const { return !mapOf(world()).holds(x, y); }

// A body exactly on an edge of the view is inside it.
void HasGravity_PO::updateOffView() {
    const platform::View& v = world().view;
    const bool outside = x < v.x || x > v.x + v.width || y < v.y || y > v.y + v.height;
    off_view = outside ? 1 : 0;
}

// ---- contacts ----

bool HasGravity_PO::hasContactHandlerFor(Kind other) const {
    return other == sim::Asteroid_CO::kKind || contactWear(other) != nullptr;
}

void HasGravity_PO::onContact(core::Instance& other) {
    if (other.kind() == sim::Asteroid_CO::kKind) {
        if (g().room_select != 2) g().game_score += kAsteroidHitScore;
        obj_health -= kAsteroidHitLoss;
        other.destroy();
        return;
    }
    const ContactWear* wear = contactWear(other.kind());
    if (wear == nullptr) return;
    if (obj_health > 0)
        obj_health -= wear->loss;
    else
        std::erase(g().*wear->registry, id());
    game().effect(platform::EffectKind::Explosion, platform::EffectSize::Small, {x, y}, wear->flash);
}

// ---- the end ----

void HasGravity_PO::onDestroy() {
    if (isAsteroid()) {
        if (!core::isSet(asteroid_off_map)) game().playSound(platform::Sound::tiny_explosion, kDestroyPriority);
        return;
    }
    sectors.clear();
    sectors.shrink_to_fit();
    const BodyKindInfo* info = bodyKindInfo(kind());
    if (info == nullptr) return;
    game().playSound(info->destroySound, kDestroyPriority);
    if (!info->breaksUp) return; // the comet leaves nothing
    if (info->haptic != 0) game().playHaptic(info->haptic);
    game().effect(platform::EffectKind::Explosion, info->explosion, {x, y}, kLightYellow);
    game().effect(platform::EffectKind::Explosion, info->explosion, {x + 1, y + 1}, kOrange);
    g().ixmax = info->debris;
    breakIntoDebris();
    g().xv = 0;
    g().yv = 0;
}

// Piece k lies within k pixels right of and below the body; piece 0 on it.
void HasGravity_PO::breakIntoDebris() {
    core::Random& random = game().random();
    for (int k = 0; k < g().ixmax; ++k) {
        const double px = x + random.random(k);
        const double py = y + random.random(k);
        Asteroid_CO& piece = world().create<Asteroid_CO>(px, py);
        const GameGlobals& globals = g();
        piece.image_blend = core::isSet(globals.obj_colour2) ? static_cast<platform::Colour>(globals.c_objects2)
                                                             : platform::kNoTint;
        piece.has_score = 0;
        piece.obj_num = 10;
        piece.obj_health = 1;
        const double fx = random.randomRange(-2, 2);
        const double fy = random.randomRange(-2, 2);
        piece.setVelocity({globals.xv * fx, globals.yv * fy});
    }
}

// ---- drawing ----

// Frame 1 of the body's sprite at the point of the view nearest to its centre,
// moved in from the edge until the whole marker shows.
void HasGravity_PO::onFrontDraw() {
    if (isAsteroid() || !core::isSet(off_view)) return;
    const platform::View& v = world().view;
    const core::Vec2 c = centreOfMass();
    const core::Vec2 at{std::clamp(c.x, v.x, v.x + v.width), std::clamp(c.y, v.y, v.y + v.height)};
    canvas().spriteOnScreen(sprite(), 1, at);
}

void HasGravity_PO::writeFields(core::FieldWriter& out) const {
    out.field("has_score", has_score);
    out.field("obj_health", obj_health);
    out.field("obj_num", obj_num);
    out.field("off_view", off_view);
    out.field("asteroid_off_map", asteroid_off_map);
    const std::vector<double> flags(sectors.begin(), sectors.end());
    out.field("sectors", std::span<const double>(flags));
}

} // namespace sim

/*
 * Runs a star's life from three tables: one row for each kind, each stage and each body it can
 * swallow. A contact plays the partner's row of steps, which raises the density of the star's
 * fixture. The late update then reads that density back and either destroys the star or moves it
 * to the matching stage, whose second sprite follows by alarm. The fixture holds the real value;
 * the density field is a copy that can lag behind it.
 */
#include "sim/stars.h"

#include "core/field_writer.h"
#include "core/game.h"
#include "core/game_over_anchor.h"
#include "sim/bodies.h"
#include "sim/commet.h"

#include <algorithm>
#include <array>

namespace sim {
namespace {

using core::Kind;
using platform::Colour;
using platform::EffectSize;
using platform::makeColour;
using S = platform::SpriteId;

struct StarKindInfo {
    Kind kind;
    int placementCode; // the star's code in star placement
    double radius;     // pixels; the fixture keeps it whatever the stage
    double startDensity;
    Colour debrisTint; // combined with c_objects when debris is tinted
    S sprite;          // the kind's own look (stage 0)
    // The black hole moves the "GAME OVER" anchor's position only, keeping its
    // flight, and writes the whole anchor when it bursts.
    bool anchorsOnBurst;
};

constexpr std::array<StarKindInfo, 5> kStarKinds{{
    {sim::planet01_O::kKind, 10, 50, 17000, makeColour(240, 0, 15), S::planet01_S, false},
    {sim::RedGiant::kKind, 11, 50, 250000, makeColour(240, 240, 240), S::RedGiantKind_S, false},
    {sim::RedDwarf::kKind, 12, 50, 500000, makeColour(255, 0, 255), S::RedDwarf_S, false},
    {sim::WhiteDwarf::kKind, 13, 75, 750000, makeColour(0, 255, 255), S::WhiteDwarfKind_S, false},
    {sim::BlackHole::kKind, 14, 100, 1250000, makeColour(255, 255, 255), S::BlackHoleKind_S, true},
}};

// A kind without a row gets the first one, planet01_O's, so callers use the reference without a
// check.
const StarKindInfo& starKindInfo(Kind kind) {
    for (const StarKindInfo& info : kStarKinds)
        if (info.kind == kind) return info;
    return kStarKinds[0];
}

// The star art is drawn for a star of this radius.
constexpr double kArtRadius = 50;

// Rows must rise in fromDensity, since starStage keeps the last row whose bound is met. A row's
// index is the stage number that type stores.
struct StarStage {
    double fromDensity;
    S firstLook; // for the first 90 frames of the stage
    S laterLook;
};

// Stage 0 keeps the kind's own sprite (S::None here).
constexpr std::array<StarStage, 5> kStages{{
    {0, S::None, S::None},
    {250000, S::Star_M, S::RedGiant2_S},
    {500000, S::RedGiant_M, S::RedGiant_S},
    {750000, S::WhiteDwarf_M, S::WhiteDwarf_S},
    {1250000, S::BlackHole_M, S::BlackHole2_S},
}};

constexpr int kFirstLookFrames = 90;
constexpr int kLookAlarm = 0;

// ---- swallowing ----

enum class Op : std::uint8_t { None, DestroyPartner, AddDensity, Explode };
enum class At : std::uint8_t { Star, Partner };

// One action of a swallow. Only Explode reads the fields after op, and a default step has
// Op::None, so the places a rule leaves unfilled end it.
struct SwallowStep {
    Op op = Op::None;
    EffectSize size = EffectSize::Small;
    Colour colour = platform::kWhite;
    At at = At::Star;
    core::Vec2 offset{};
    bool below = false;
};

constexpr SwallowStep destroyPartner() { return {.op = Op::DestroyPartner}; }
constexpr SwallowStep addDensity() { return {.op = Op::AddDensity}; }
constexpr SwallowStep explode(EffectSize size, Colour colour, At at, core::Vec2 offset = {}, bool below = false) {
    return {.op = Op::Explode, .size = size, .colour = colour, .at = at, .offset = offset, .below = below};
}

struct SwallowRule {
    Kind partner;
    double density;
    std::array<SwallowStep, 4> steps; // in order; Op::None ends them
};

constexpr Colour kWhite = platform::kWhite;
constexpr Colour kOrange = makeColour(255, 128, 0);
constexpr Colour kLightYellow = makeColour(255, 255, 128);
constexpr core::Vec2 kBesides{3, 3};
constexpr bool kBelow = true;

// Steps run as listed. The asteroid's row fills all four places, so it ends with the array and not
// at an Op::None.
constexpr std::array<SwallowRule, 7> kSwallowRules{{
    {sim::Object01_CO::kKind, 500, {destroyPartner(), addDensity(), explode(EffectSize::Small, kWhite, At::Partner)}},
    {sim::Object02_CO::kKind, 5000,
     {destroyPartner(), addDensity(), explode(EffectSize::Medium, kWhite, At::Star, {}, kBelow)}},
    {sim::Object03_CO::kKind, 50000, {destroyPartner(), addDensity(), explode(EffectSize::Large, kWhite, At::Star)}},
    {sim::Object04_CO::kKind, 500000, {destroyPartner(), addDensity(), explode(EffectSize::Large, kWhite, At::Star)}},
    {sim::Satelite_CO::kKind, 80000,
     {destroyPartner(), explode(EffectSize::Small, kOrange, At::Star), addDensity(),
      explode(EffectSize::Small, kLightYellow, At::Star, kBesides)}},
    {sim::Commet_CO::kKind, 700,
     {destroyPartner(), explode(EffectSize::Small, kOrange, At::Star),
      explode(EffectSize::Small, kLightYellow, At::Star, kBesides), addDensity()}},
    {sim::Asteroid_CO::kKind, 500,
     {explode(EffectSize::Small, kOrange, At::Partner), explode(EffectSize::Small, kLightYellow, At::Partner, kBesides),
      addDensity(), destroyPartner()}},
}};

// Null means the star does not swallow that kind. hasContactHandlerFor and onContact both ask
// here, so one new row serves both.
const SwallowRule* swallowRule(Kind partner) {
    for (const SwallowRule& rule : kSwallowRules)
        if (rule.partner == partner) return &rule;
    return nullptr;
}

// ---- the burst ----

constexpr int kBurstPieces = 100;
constexpr double kBurstSpeed = 500; // pixels per second, at most, per axis
constexpr int kBurstHaptic = 82;
constexpr int kBurstSoundPriority = 1;

} // namespace

// The last bound met wins, and the bound itself counts: 249999 gives 0, 250000 gives 1, 567000
// gives 2. A density below 0 gives 0 and one above the last bound gives 4, so the result can index
// kStages.
int starStage(double density) {
    int stage = 0;
    for (std::size_t s = 0; s < kStages.size(); ++s)
        if (density >= kStages[s].fromDensity) stage = static_cast<int>(s);
    return stage;
}

// ---- creation ----

void Star::onCreate() {
    const StarKindInfo& info = starKindInfo(kind());
    setSprite(info.sprite);
    image_xscale = image_yscale = info.radius / kArtRadius;
    star_fix = bindFixture({.shape = platform::CircleShape{.radius = info.radius},
                            .density = info.startDensity,
                            .restitution = 0,
                            .friction = 0,
                            .linearDamping = 0.1,
                            .angularDamping = 0,
                            .group = 1,
                            .kinematic = false,
                            .sensor = false,
                            .awake = true});
    core::GameGlobals& globals = g();
    globals.fix_ids.push_back(star_fix);
    density = fixtureDensity(star_fix);
    globals.planetList.push_back(id());
    globals.num_orbitors += 1; // every body keeps four quadrant flags for it
    type = 0;
}

// ---- every frame ----

void Star::onLateUpdate() {
    const StarKindInfo& info = starKindInfo(kind());
    core::GameGlobals& globals = g();
    if (info.anchorsOnBurst) {
        globals.gmo_posx = x;
        globals.gmo_posy = y;
    } else {
        core::setGameOverAnchor(globals, {x, y});
    }
    const core::World& w = world();
    // The edges count as inside: a star at x == w.width stays. Both early returns skip
    // updateStage, so a star being destroyed gets no new look or alarm.
    if (x < 0 || x > w.width || y < 0 || y > w.height) {
        destroy();
        return;
    }
    density = fixtureDensity(star_fix);
    if (density >= kStarBurstDensity) {
        destroy();
        return;
    }
    updateStage();
}

// Decided once a frame from the density of all this frame's contacts.
void Star::updateStage() {
    const int stage = starStage(density);
    if (stage == 0) {
        type = 0;
        return;
    }
    // Without this test the alarm would be set anew each frame and never run down to the later
    // look. Stages can be skipped: 17000 plus 500000 is 517000, which goes from 0 straight to 2.
    if (type == stage) return;
    setSprite(kStages[stage].firstLook);
    setAlarm(kLookAlarm, kFirstLookFrames);
    type = stage;
}

// The look follows type as it is when the alarm rings, not when it was set. The range test keeps
// out stage 0, whose look is S::None, and any index past kStages.
void Star::onAlarm(int alarm) {
    if (alarm != kLookAlarm) return;
    const int stage = static_cast<int>(type);
    if (stage >= 1 && stage < static_cast<int>(kStages.size())) setSprite(kStages[stage].laterLook);
}

// ---- swallowing ----

bool Star::hasContactHandlerFor(Kind other) const { return swallowRule(other) != nullptr; }

// The rule and the partner's position are taken before the first step, because a row may destroy
// the partner and then explode where it was, as Object01_CO's does.
void Star::onContact(core::Instance& other) {
    const SwallowRule* rule = swallowRule(other.kind());
    if (rule == nullptr) return;
    const core::Vec2 partnerAt{other.x, other.y}; // its last position, once destroyed
    for (const SwallowStep& step : rule->steps) {
        switch (step.op) {
        case Op::None: return;
        case Op::DestroyPartner: other.destroy(); break;
        case Op::AddDensity: addDensity(rule->density); break;
        case Op::Explode: {
            const core::Vec2 base = step.at == At::Star ? core::Vec2{x, y} : partnerAt;
            game().effect(platform::EffectKind::Explosion, step.size, base + step.offset, step.colour, step.below);
            break;
        }
        }
    }
}

// Starts from the fixture and not from the field, so several contacts in one frame add up: two
// partners of 500 take 17000 to 17500 and then 18000. The field keeps the value from before the
// addition until the next read.
void Star::addDensity(double amount) {
    density = fixtureDensity(star_fix);
    setFixtureDensity(star_fix, density + amount);
}

// ---- the burst ----

void Star::onDestroy() {
    const StarKindInfo& info = starKindInfo(kind());
    game().effect(platform::EffectKind::Explosion, EffectSize::Large, {x, y}, kLightYellow);
    game().effect(platform::EffectKind::Explosion, EffectSize::Large, {x + 1, y + 1}, kOrange);
    game().playSound(platform::Sound::large_explosion, kBurstSoundPriority);
    game().playHaptic(kBurstHaptic);
    scatterDebris();
    core::GameGlobals& globals = g();
    if (info.anchorsOnBurst) core::setGameOverAnchor(globals, {x, y});
    std::erase(globals.planetList, id());
}

// Piece k lies within k pixels of the star on each axis; piece 0 on it. The
// asteroid field's caps do not apply.
void Star::scatterDebris() {
    const StarKindInfo& info = starKindInfo(kind());
    core::Random& random = game().random();
    // Each piece draws x, y and then its two speeds from the game's random stream, so changing the
    // order or number of draws changes how a given seed plays out.
    for (int k = 0; k < kBurstPieces; ++k) {
        const double px = x + random.randomRange(-k, k);
        const double py = y + random.randomRange(-k, k);
        Asteroid_CO& piece = world().create<Asteroid_CO>(px, py);
        piece.has_score = 0;
        piece.obj_num = 10;
        piece.obj_health = 1;
        const double vx = random.randomRange(-kBurstSpeed, kBurstSpeed);
        const double vy = random.randomRange(-kBurstSpeed, kBurstSpeed);
        piece.setVelocity({vx, vy});
        const core::GameGlobals& globals = g();
        // XOR mixes the two colours: a c_objects of 0 leaves the kind's tint as it is, and one
        // equal to the tint gives 0.
        piece.image_blend = core::isSet(globals.obj_colour)
                                ? info.debrisTint ^ static_cast<Colour>(globals.c_objects)
                                : platform::kNoTint;
    }
}

void Star::writeFields(core::FieldWriter& out) const {
    out.field("star_fix", static_cast<double>(star_fix));
    out.field("density", density);
    out.field("type", type);
}

} // namespace sim

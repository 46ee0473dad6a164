#include "sim/bodies.h"

#include "sim/body_kinds.h"
#include "sim/commet.h"

#include <array>
#include <numbers>

namespace sim {
namespace {

using core::GameGlobals;
using core::Kind;
using platform::EffectSize;
using platform::Sound;
using S = platform::SpriteId;

constexpr double kPixelsPerMetre = 32;

// Density that gives a circle of `radiusPx` exactly `mass`.
constexpr double densityFor(double mass, double radiusPx) {
    const double r = radiusPx / kPixelsPerMetre;
    return mass / (std::numbers::pi * r * r);
}

// An asteroid is light next to the smallest planet (about 20 against 306), so
// it chips bodies without knocking them out of orbit.
constexpr double kAsteroidRadius = 8;
constexpr double kAsteroidDensity = 100;

constexpr std::array<BodyKindInfo, 7> kBodyKinds{{
    {sim::Object01_CO::kKind, S::Object01_S, 16, densityFor(306, 16), &GameGlobals::p01_mass, true, 1,
     Sound::small_explosion, 47, EffectSize::Small},
    {sim::Object02_CO::kKind, S::Object02_S, 24, densityFor(2070, 24), &GameGlobals::p02_mass, true, 3,
     Sound::small_explosion, 47, EffectSize::Medium},
    {sim::Object03_CO::kKind, S::Object03_S, 48, densityFor(21744, 48), &GameGlobals::p03_mass, true, 10,
     Sound::medium_explosion, 74, EffectSize::Large},
    {sim::Object04_CO::kKind, S::Object04_S, 32, densityFor(466636, 32), &GameGlobals::p04_mass, true, 30,
     Sound::medium_explosion, 74, EffectSize::Large},
    {sim::Satelite_CO::kKind, S::Satelite_S, 56, densityFor(30075, 56), &GameGlobals::p08_mass, true, 20,
     Sound::medium_explosion, 74, EffectSize::Large},
    // The comet builds its own shape and stores its own mass.
    {sim::Commet_CO::kKind, S::Commet_S, 0, 0, nullptr, false, 0, Sound::tiny_explosion, 0, EffectSize::Small},
    {sim::Asteroid_CO::kKind, S::Asteroid_S, kAsteroidRadius, kAsteroidDensity, nullptr, false, 0, Sound::tiny_explosion,
     0, EffectSize::Small},
}};

} // namespace

const BodyKindInfo* bodyKindInfo(core::Kind kind) {
    for (const BodyKindInfo& info : kBodyKinds)
        if (info.kind == kind) return &info;
    return nullptr;
}

platform::FixtureDef bodyFixture(const BodyKindInfo& info) {
    return {.shape = platform::CircleShape{.radius = info.radius},
            .density = info.density,
            .restitution = 0.4,
            .friction = 0.3,
            .linearDamping = 0,
            .angularDamping = 0.05,
            .group = 0};
}

} // namespace sim

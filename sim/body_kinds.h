#pragma once
// What tells the orbiting body kinds apart: their sprite and physical shape,
// the mass global their creation fills, and how they end (sound, haptic
// effect, explosions and debris). One row per kind, in bodies.cpp.

#include "core/game_globals.h"
#include "core/kind.h"
#include "platform/audio.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "platform/sprites.h"

namespace sim {

struct BodyKindInfo {
    core::Kind kind;
    platform::SpriteId sprite;
    // Circle radius in pixels, matching the sprite; 0 for a kind that builds
    // its own shape (the comet).
    double radius;
    // Chosen so that a new body has exactly the start value of its mass
    // global: density = mass / area in square metres at 32 px/m.
    double density;
    // Receives the body's mass at its creation; nullptr: none (asteroids).
    double core::GameGlobals::*massGlobal;
    // What the destroy handler does.
    bool breaksUp;           // explosions, debris; resets xv and yv
    int debris;              // asteroids left behind
    platform::Sound destroySound;
    int haptic;              // 0: none
    platform::EffectSize explosion;
};

// The row of `kind`, or nullptr for a kind that is no orbiting body.
const BodyKindInfo* bodyKindInfo(core::Kind kind);

// The physical properties every body shares besides shape and density: bodies
// bounce off one another and off stars and keep their orbits (no linear
// damping).
platform::FixtureDef bodyFixture(const BodyKindInfo& info);

} // namespace sim

#pragma once
// Stars: heavy round bodies that every orbiting body falls toward and that
// score is earned around. A star swallows whatever body touches it and grows
// denser; its density decides its stage (its look), and at 2000000, or when
// it leaves the world, it bursts into 100 asteroids. Stars feel no gravity.
//
// The five star kinds share every rule and differ only in their row of the
// kind table (stars.cpp): radius, start density, own sprite, debris tint, and
// whether they hold on to the "GAME OVER" anchor's flight (the black hole).

#include "core/instance.h"
#include "platform/physics.h"

namespace sim {

// Stage 0 to 4 for a density below the burst limit.
int starStage(double density);

// Density at which a star bursts.
inline constexpr double kStarBurstDensity = 2000000;

class Star : public core::Instance {
public:
    // The bound fixture; its density is the star's growth state.
    platform::FixtureId star_fix = 0;
    // The fixture's density as last read.
    double density = 0;
    // The stage, 0 to 4; 0 at creation.
    double type = 0;

    void onCreate() override;
    // The burst: explosions, sound, haptic effect, 100 asteroids.
    void onDestroy() override;
    // The later sprite of the stage, 90 frames after the last stage change.
    void onAlarm(int alarm) override;
    // The "GAME OVER" anchor, leaving the world, the burst limit, the stage.
    void onLateUpdate() override;
    bool hasContactHandlerFor(core::Kind other) const override;
    // Swallows the partner and adds its density.
    void onContact(core::Instance& other) override;
    void writeFields(core::FieldWriter& out) const override;

private:
    void addDensity(double amount);
    void updateStage();
    void scatterDebris();
};

class planet01_O : public core::KindOf<planet01_O, Star, "planet01_O"> {
public:
};

class RedGiant : public core::KindOf<RedGiant, Star, "RedGiant"> {
public:
};

class RedDwarf : public core::KindOf<RedDwarf, Star, "RedDwarf"> {
public:
};

class WhiteDwarf : public core::KindOf<WhiteDwarf, Star, "WhiteDwarf"> {
public:
};

class BlackHole : public core::KindOf<BlackHole, Star, "BlackHole"> {
public:
};

} // namespace sim

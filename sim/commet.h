#pragma once
// The comet, kind code 9. It builds its own polygon body, wears away while it
// races past stars (its density, and so its mass, falls every frame; it is
// destroyed once no mass is left) and draws a tail pointing away from the
// stars. Everything else (gravity, score zones, leaving the world, contacts,
// the off-view marker, the destroy handler) comes from HasGravity_PO.

#include "sim/has_gravity.h"

namespace sim {

class Commet_CO : public core::KindOf<Commet_CO, HasGravity_PO, "Commet_CO"> {
public:

    // The density the comet is made with and is pulled back toward every frame.
    static constexpr double kFullDensity = 200;
    // Width of the tail's line, in world units.
    static constexpr double kTailWidth = 5;
    // The tail's colours at the comet and at the far end: (0, 0, 255) and
    // (0, 128, 255).
    static constexpr platform::Colour kTailNear = platform::makeColour(0, 0, 255);
    static constexpr platform::Colour kTailFar = platform::makeColour(0, 128, 255);

    // The bound fixture; its density is the comet's wear state.
    platform::FixtureId commet_fix = 0;

    void onCreate() override;
    void onEarlyUpdate() override;
    void onBackDraw() override;
    void writeFields(core::FieldWriter& out) const override;

    // Speed in world units per frame (the wear and the tail measure it so).
    double speedPerFrame() const;
};

// The fixture template of a new comet (its polygon encloses 450 square units).
platform::FixtureDef commetFixture();

} // namespace sim

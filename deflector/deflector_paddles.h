#pragma once
// The two paddles that circle the arena's star 250 units from its centre of
// mass, each at the angle its slider bar gives (clockwise on the screen, 0 to
// the right of the star). They are kinematic bodies moved to their place every
// frame; orbiting bodies bounce off them.

#include "core/instance.h"

namespace deflector {

class DeflectorPaddle : public core::Instance {
public:
    static constexpr double kRadius = 250; // from the star's centre of mass

    core::InstanceId controller_id;
    // The first star when the paddle was made; never changed.
    core::InstanceId star_id;
    double rad = kRadius;

    void onCreate() override;
    void onLateUpdate() override;
    // Every orbiting body collides with a paddle; the paddle itself takes no
    // harm.
    bool hasContactHandlerFor(core::Kind other) const override;
    void onContact(core::Instance& /*other*/) override {}
    void writeFields(core::FieldWriter& out) const override;

private:
    // The controller's angle for this paddle, degrees.
    virtual double angle() const = 0;
    // The paddle's rotation less its angle, degrees.
    virtual double rotationOffset() const = 0;
};

// Turned by the right bar.
class DeflectorRed_sO final : public core::KindOf<DeflectorRed_sO, DeflectorPaddle, "DeflectorRed_sO"> {
public:
    void onCreate() override;

private:
    double angle() const override;
    double rotationOffset() const override { return -230; }
};

// Turned by the left bar.
class DeflectorGreen_sO final : public core::KindOf<DeflectorGreen_sO, DeflectorPaddle, "DeflectorGreen_sO"> {
public:
    void onCreate() override;

private:
    double angle() const override;
    double rotationOffset() const override { return -50; }
};

} // namespace deflector

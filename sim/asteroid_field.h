#pragma once
// The asteroid field: SetOrbit places one asteroid on a roughly circular orbit
// around a centre body, and Create_objs fills an arena with three starting
// belts, tops the field up every frame and sends ever larger showers.

#include "core/instance.h"

namespace core {
class World;
}

namespace sim {

// Creates one Asteroid_CO at distance `r` (pixels) and angle `theta` (degrees,
// clockwise on the screen, 0 to the right) from the centre of mass of `centre`,
// and pushes it once sideways, toward theta + 90 degrees, with `mult` times the
// attraction between the two at that distance: a positive `mult` sends it
// clockwise, a negative one counter-clockwise, 0 not at all. Does nothing when
// `centre` no longer exists.
void SetOrbit(core::World& world, core::InstanceId centre, double r, double theta, double mult);

// The field's controller. Lives until the scene ends.
class Create_objs : public core::KindOf<Create_objs, core::Instance, "Create_objs"> {
public:

    static constexpr int kShowerAlarm = 2;
    // The interval between showers never falls below this (frames).
    static constexpr double kShortestShowerInterval = 500;
    // Each shower shortens the next interval by this much (frames).
    static constexpr double kShowerIntervalStep = 500;
    static constexpr double kHighestMultiplier = 4;

    // The current interval between two showers, in frames; 0 or less keeps the
    // shower timer idle.
    double alarm2 = 0;

    void onCreate() override;
    void onAlarm(int alarm) override;
    void onLateUpdate() override;
    void writeFields(core::FieldWriter& out) const override;

private:
    // A random index into planetList (which must not be empty).
    core::InstanceId randomStar();
    // Places `count` asteroids around `star`, each at its own angle in
    // [t, t + spread] and multiplier in [o, o + 50], at the distance `distance`
    // returns for it (drawn before the angle).
    template <class Distance>
    void placeBatch(core::InstanceId star, long count, Distance&& distance, long t, long spread, long o);
    // ceil(num_asteroids / 2 * asteroid_mult): the size of a top-up or shower.
    long batchSize() const;
};

} // namespace sim

#pragma once
// The comet's tail: how long it is and which way it points. A tail grows with
// the comet's speed and with the mass it has worn away, and each star pulls it
// directly away from itself, the nearer star more strongly.

#include "platform/types.h"

#include <array>

namespace core {
class Instance;
}

namespace sim {

class Commet_CO;

// {L, d}: the tail magnitude L = 3 * (p05_mass / m) * v (0 when the comet's
// mass m is not above 0; v in world units per frame) and the distance d
// between the comet's and the star's centres of mass.
std::array<double, 2> CommetTail(const core::Instance& star, const Commet_CO& comet);

// The tail as a vector from the comet's centre of mass (world units, y down),
// summed over every star of planetList; (0, 0) when there is no star. A star
// exactly at the comet's centre of mass has no direction to push the tail in
// and adds nothing to it (it still counts in the weights of the others).
platform::Vec2 tailVector(const Commet_CO& comet);

} // namespace sim

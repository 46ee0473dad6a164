#pragma once
// The star kinds a player places in the sandbox, by their selection code on
// the palette bar (10 to 14).

#include "core/instance.h"

#include <cstddef>
#include <optional>

namespace core {
class World;
}

namespace sandbox {

struct PlaceableStar {
    double code;
    core::Kind kind;
    core::Instance& (*create)(core::World& world, double x, double y);
};

// The row of `selected`, or none when it chooses no star kind.
std::optional<PlaceableStar> placeableStar(double selected);

} // namespace sandbox

#pragma once
// The heaviest state the game reaches: the sandbox in a MASSIVE world on
// CRAZY, with every star it allows (ten of each of the five kinds), about as
// many asteroids as the showers' cap (what bursting stars and showers leave)
// and a couple of hundred registered bodies, all on circular orbits. Built
// directly, without playing.

#include <cstddef>

namespace core {
class Game;
}

namespace bench {

struct HeavyStateSize {
    int starsPerKind = 10;
    std::size_t asteroids = 8000;
    std::size_t bodies = 200;
};

// Enters the sandbox from the main menu with MASSIVE and CRAZY set, places the
// stars, ends placement (director and asteroid field) and fills the orbits.
void buildHeavyState(core::Game& game, const HeavyStateSize& size);

} // namespace bench

#pragma once
// The sandbox's heaviest states, reached the way a player reaches them: a
// settings file choosing MASSIVE and CRAZY in the game's data folder, the main
// menu, and the sandbox (scene 4) entered from it as `--scene 4` does. The
// menu's own boxes then set the world size and difficulty, so no menu frame
// can put other values back.
//
// Stars are placed directly (ten of each of the five kinds, on a grid), then
// placement ends as the sandbox ends it (the director and the asteroid field
// come into the world), and the orbits are filled: registered bodies of every
// kind the director makes and asteroids up to the showers' cap, all on
// circular orbits around random stars.
//
// Two states are named: the orbiting heavy state, and a burst wave in which
// half the stars burst at once into a hundred asteroids each, all touching.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace core {
class Game;
}

namespace bench {

struct HeavyStateSize {
    int starsPerKind = 10;
    std::size_t asteroids = 8000; // CRAZY's cap for showers
    std::size_t bodies = 200;
    int warmUpFrames = 30;
};

// What a state holds, counted from the world.
struct StateCounts {
    std::size_t stars = 0;     // live entries of planetList
    std::size_t asteroids = 0; // live Asteroid_CO
    std::size_t bodies = 0;    // live orbiting bodies that are not asteroids
    std::size_t physicsBodies = 0;
    std::size_t touchingPairs = 0; // pairs that touched in the last advance
};

StateCounts countState(core::Game& game);

// A state's name and the counts that make it that state (ranges, both ends
// included).
struct StateExpectation {
    struct Range {
        std::size_t low = 0;
        std::size_t high = 0;
    };
    const char* name = "";
    Range stars, asteroids, bodies, touchingPairs;
};

// The heavy state after its warm-up frames: every star, about 8000 asteroids,
// nearly every registered body, and every one of them a physics body.
StateExpectation heavyStateExpectation(const HeavyStateSize& size);
// The end of the burst frame: half the stars left and a hundred asteroids
// for each one gone; and thousands of pairs touching in the next advance.
StateExpectation burstWaveExpectation(const HeavyStateSize& size);

// What is wrong with `counts` for `expected`, one line each; empty when it is
// that state. Physics bodies must be exactly stars + asteroids + bodies.
std::vector<std::string> mismatches(const StateCounts& counts, const StateExpectation& expected);

// Builds the heavy state in a Game that has not started yet and whose data
// folder is its own (the settings file there is overwritten). Returns false
// with a message on stderr when the sandbox entered is not the MASSIVE, CRAZY
// one.
bool buildHeavyState(core::Game& game, const HeavyStateSize& size);

// From the heavy state: every second star (up to `stars` of them; by default
// all of every second) reaches the burst density now, so all of them burst
// in the next frame's late update. Returns how many.
std::size_t primeBurstWave(core::Game& game, std::size_t stars = SIZE_MAX);

} // namespace bench

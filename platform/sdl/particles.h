#pragma once
// The particle effects of the window: explosions, rings, ellipses and
// fireworks in three sizes. Each effect is a burst of glowing particles in
// world pixels that move, slow, fade and die within 0.5 to 1.5 seconds of game
// time; the renderer draws them additively, the ones asked for "below" before
// the instances and the others after. Game frames drive them (step), so they
// pause with the game. Their randomness is their own: it never touches the
// game's generator, so effects cannot change a game's course.

#include "platform/effects.h"

#include <cstdint>
#include <random>
#include <vector>

namespace platform::sdl {

struct Particle {
    Vec2 position;      // world pixels
    Vec2 velocity;      // world pixels per frame
    double drag = 1;    // share of the velocity kept from one frame to the next
    double fall = 0;    // pixels per frame, added to the downward velocity each frame
    double radius = 1;  // glow radius at birth, world pixels
    double radiusEnd = 1;
    double brightness = 1; // opacity at its peak, 0 to 1
    double phase = 0;      // of the twinkle, radians; 0 for a steady glow
    Colour colour = kWhite;
    int age = 0;  // frames lived
    int life = 1; // frames it lives
    bool below = false;
};

class Particles final : public Effects {
public:
    // Beyond this many live particles new effects are thinned out.
    static constexpr std::size_t kMaxParticles = 8000;

    void create(const EffectRequest& request) override;
    void step() override;
    void clear() override { particles_.clear(); }

    const std::vector<Particle>& particles() const { return particles_; }

    // How the particle looks now: its glow radius and opacity (0 to 1).
    static double radiusNow(const Particle& p);
    static double opacityNow(const Particle& p);

private:
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random_); }
    void add(const EffectRequest& request, Particle particle);
    void burst(const EffectRequest& request, double reach, int count, int life);
    void ring(const EffectRequest& request, double reach, int count, int life, double flatten);
    void firework(const EffectRequest& request, double reach, int count, int life);
    void flash(const EffectRequest& request, double reach, int life);

    std::vector<Particle> particles_;
    std::minstd_rand random_{0x51ee7u};
};

} // namespace platform::sdl

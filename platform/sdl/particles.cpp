/*
 * Turns each effect request into a set of independent particles and ages them frame by frame.
 * create() picks a builder by kind, and each builder passes its particles through add() into one
 * shared list. step() moves them all and removes the dead, while radiusNow() and opacityNow() work
 * out the look from age alone and change nothing. Speeds are chosen backwards from the distance to
 * cover, so speedFor() and step() must agree on how drag is applied.
 */
#include "platform/sdl/particles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform::sdl {
namespace {

// What a size means: how far the effect reaches (world pixels, about the
// size of the bodies that make it), how many particles it throws and how many
// frames it lasts at 30 frames per second.
struct SizeRow {
    double reach;
    int count;
    int life;
};
constexpr std::array<SizeRow, 3> kSizes{{
    {46, 16, 18},  // small: a small planet, an asteroid
    {92, 26, 28},  // medium
    {190, 42, 40}, // large: a heavy body, a star bursting
}};

constexpr double kTau = 2 * std::numbers::pi;

// The speed that carries a particle `distance` pixels in `frames` frames
// while it keeps `drag` of its speed each frame.
double speedFor(double distance, double drag, int frames) {
    // Sum of the geometric series 1 + drag + drag^2 and so on. Drag 0.9 over 18 frames gives about
    // 8.5, so covering 46 pixels takes a first speed of about 5.4. Drag 1 would divide by zero and
    // is simply the frame count.
    const double travel = drag >= 1 ? frames : (1 - std::pow(drag, frames)) / (1 - drag);
    // The floor of 1 keeps zero frames from dividing by zero.
    return distance / std::max(travel, 1.0);
}

// Halfway to white: the hot core of a flash.
Colour lighten(Colour c) {
    // Channel by channel in whole numbers: 0 becomes 127, 100 becomes 177 and 255 stays.
    return makeColour((colourRed(c) + 255) / 2, (colourGreen(c) + 255) / 2, (colourBlue(c) + 255) / 2);
}

} // namespace

void Particles::add(const EffectRequest& request, Particle particle) {
    particle.below = request.below;
    // radiusNow() and opacityNow() divide by life, and the halved or scaled lives of the builders
    // could round down to 0.
    particle.life = std::max(particle.life, 1);
    particles_.push_back(particle);
}

void Particles::flash(const EffectRequest& request, double reach, int life) {
    add(request, {.position = request.position,
                  .radius = reach * 0.5,
                  .radiusEnd = reach * 1.1,
                  .brightness = 1,
                  .colour = lighten(request.colour),
                  .life = life});
}

void Particles::burst(const EffectRequest& request, double reach, int count, int life) {
    flash(request, reach, life / 2);
    constexpr double drag = 0.9;
    for (int i = 0; i < count; ++i) { // sparks flying out
        const double angle = uniform(0, kTau);
        const int own = static_cast<int>(life * uniform(0.6, 1.0));
        // Speed is fitted to the spark's own life, so one that dies early still covers its
        // distance.
        const double speed = speedFor(reach * uniform(0.5, 1.15), drag, own);
        add(request, {.position = request.position,
                      .velocity = {std::cos(angle) * speed, std::sin(angle) * speed},
                      .drag = drag,
                      .radius = reach * 0.13,
                      .radiusEnd = reach * 0.04,
                      .brightness = 0.95,
                      .colour = i % 3 == 0 ? lighten(request.colour) : request.colour,
                      .life = own});
    }
    for (int i = 0; i < count / 2; ++i) { // a slow, dim cloud behind them
        const double angle = uniform(0, kTau);
        const double speed = speedFor(reach * uniform(0.1, 0.45), 0.92, life);
        add(request, {.position = request.position,
                      .velocity = {std::cos(angle) * speed, std::sin(angle) * speed},
                      .drag = 0.92,
                      .radius = reach * 0.25,
                      .radiusEnd = reach * 0.5,
                      .brightness = 0.3,
                      .colour = request.colour,
                      .life = life});
    }
}

void Particles::ring(const EffectRequest& request, double reach, int count, int life, double flatten) {
    constexpr double drag = 0.94;
    // The dots start at 0.15 of the reach and travel 0.85 more, ending at the full reach: for 46,
    // from 6.9 out to 46.
    const double speed = speedFor(reach * 0.85, drag, life);
    const double turn = uniform(0, kTau);
    const int dots = count * 2;
    for (int i = 0; i < dots; ++i) {
        const double angle = turn + kTau * i / dots;
        // Flattening the direction squashes both the start and the speed, so an ellipse keeps its
        // proportions as it grows.
        const Vec2 direction{std::cos(angle), std::sin(angle) * flatten};
        add(request, {.position = request.position + direction * (reach * 0.15),
                      .velocity = direction * speed,
                      .drag = drag,
                      .radius = reach * 0.1,
                      .radiusEnd = reach * 0.06,
                      .brightness = 0.85,
                      .colour = request.colour,
                      .life = life});
    }
}

void Particles::firework(const EffectRequest& request, double reach, int count, int life) {
    flash(request, reach * 0.6, life / 3);
    constexpr double drag = 0.93;
    // Multiplying before dividing keeps the whole-number arithmetic from losing the ratio: 42
    // gives 63 sparks, and a life of 40 gives 44.
    const int sparks = count * 3 / 2;
    const int own = life * 11 / 10; // the sparks fall a little after the flash
    for (int i = 0; i < sparks; ++i) {
        const double angle = uniform(0, kTau);
        // Fitted to the longest life, though a spark may get only three quarters of it; such
        // sparks go out short of their distance.
        const double speed = speedFor(reach * uniform(0.55, 1.0), drag, own);
        // The phase starts at 0.1 because 0 would mean a steady glow.
        add(request, {.position = request.position,
                      .velocity = {std::cos(angle) * speed, std::sin(angle) * speed},
                      .drag = drag,
                      .fall = reach * 0.0035,
                      .radius = reach * 0.08,
                      .radiusEnd = reach * 0.05,
                      .brightness = 1,
                      .phase = uniform(0.1, kTau),
                      .colour = i % 4 == 0 ? kWhite : request.colour,
                      .life = static_cast<int>(own * uniform(0.75, 1.0))});
    }
}

void Particles::create(const EffectRequest& request) {
    if (!std::isfinite(request.position.x) || !std::isfinite(request.position.y)) return;
    const SizeRow& size = kSizes[static_cast<std::size_t>(request.size)];
    // Under a flood of effects each new one gets fewer particles.
    const double room = 1 - static_cast<double>(particles_.size()) / kMaxParticles;
    // At the limit new effects are refused outright. It is not a hard cap, since an effect let in
    // just below it may overshoot.
    if (room <= 0) return;
    // Thinning starts when the list is half full: at 4000 particles the count is still whole, at
    // 6000 it is halved, so 16 becomes 8.
    const int count = std::max(2, static_cast<int>(size.count * std::min(1.0, room * 2)));
    switch (request.kind) {
    case EffectKind::Explosion: burst(request, size.reach, count, size.life); break;
    case EffectKind::Ring: ring(request, size.reach, count, size.life, 1); break;
    case EffectKind::Ellipse: ring(request, size.reach, count, size.life, 0.45); break;
    case EffectKind::Firework: firework(request, size.reach, count, size.life); break;
    }
}

void Particles::step() {
    for (Particle& p : particles_) {
        ++p.age;
        // Position moves before drag is applied, so the first frame runs at full speed, as
        // speedFor() assumes.
        p.position = p.position + p.velocity;
        p.velocity = p.velocity * p.drag;
        p.velocity.y += p.fall;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

double Particles::radiusNow(const Particle& p) {
    const double t = std::clamp(static_cast<double>(p.age) / p.life, 0.0, 1.0);
    return p.radius + (p.radiusEnd - p.radius) * t;
}

double Particles::opacityNow(const Particle& p) {
    const double t = std::clamp(static_cast<double>(p.age) / p.life, 0.0, 1.0);
    // The power makes the fade quick at first: at half its life a particle has about 0.38 of its
    // brightness.
    double opacity = p.brightness * std::pow(1 - t, 1.4);
    // The twinkle swings between 0.3 and 1 times the faded value.
    if (p.phase != 0) opacity *= 0.65 + 0.35 * std::sin(p.age * 1.9 + p.phase);
    return std::clamp(opacity, 0.0, 1.0);
}

} // namespace platform::sdl

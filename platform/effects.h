#pragma once
// Particle effects: four kinds in three sizes, in a colour, drawn above or
// below the instances. The game only creates them; backends animate and draw
// them (sdl/) or record them (headless/).

#include "platform/types.h"

#include <cstdint>

namespace platform {

enum class EffectKind : std::uint8_t { Explosion, Ring, Ellipse, Firework };
enum class EffectSize : std::uint8_t { Small, Medium, Large };

struct EffectRequest {
    EffectKind kind = EffectKind::Explosion;
    EffectSize size = EffectSize::Small;
    Vec2 position;     // world pixels
    Colour colour = kWhite;
    bool below = false; // under the instances instead of above them
};

class Effects {
public:
    virtual ~Effects() = default;
    virtual void create(const EffectRequest& request) = 0;
    // Advances the particles by one game frame.
    virtual void step() = 0;
    // Ends every effect (a scene change).
    virtual void clear() = 0;
};

} // namespace platform

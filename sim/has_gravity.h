#pragma once
// The parent kind of every orbiting body: the fields the rest of the game
// reads, the registration of masses, health and contact damage, removal at the
// world's edge, debris, the off-view marker, and (last in its late update) the
// gravity step. Never created by itself.

#include "core/instance.h"

#include <vector>

namespace sim {

class HasGravity_PO : public core::Instance {
public:
    static constexpr core::Kind kKind = core::Kind::HasGravity_PO;

    // 1: earns score around orbit centres; debris and field asteroids get 0.
    double has_score = 1;
    // The body is destroyed in the first late update in which this is <= 0.
    double obj_health = 10;
    // Kind code: 0, 1, 2, 3, 8, 9; 10 for asteroids.
    double obj_num = 0;
    // 1 while the position lies outside the view (not kept for asteroids).
    double off_view = 0;
    // Asteroids only: 1 while being removed for leaving the map.
    double asteroid_off_map = 0;
    // Quadrant flags, four per orbit-centre slot (empty for asteroids).
    std::vector<double> sectors;
};

} // namespace sim

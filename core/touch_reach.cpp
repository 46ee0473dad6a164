/*
 * Decides which control a tap belongs to when small controls also answer a little outside their
 * art. A target's reach box is grown to a least size, and among the grown boxes holding the tap
 * the one whose ungrown box is nearest wins. touchHits() judges one target against the rest, and
 * touchedTarget() asks it about each in turn; neither keeps state between calls.
 */
#include "core/touch_reach.h"

#include <algorithm>
#include <cmath>

namespace core {
namespace {

// Whether `p` falls in target `t`'s grown reach, and how far it is from it.
struct Reach {
    bool inside = false;
    double distance = 0;
};

Reach reachOf(const TouchTarget& t, platform::Vec2 p, platform::Vec2 least) {
    // Such a target neither wins nor blocks by reach; only its art counts.
    if (!t.grows) return {false, 0};
    const platform::Rect grown = grownTo(t.reach, least.x, least.y);
    // Measured to the ungrown box, since inside the grown one the distance would be 0 for every
    // candidate.
    return {grown.containsStrictly(p), distanceTo(t.reach, p)};
}

} // namespace

double touchTargetSize(platform::DisplaySize display) {
    const double shortSide = std::min(display.width, display.height);
    // A shorter side of 390 gives 39, so 44 holds; 600 gives 60.
    return std::max(kTouchTargetCssPixels, kTouchTargetShortSideShare * shortSide);
}

platform::Rect grownTo(const platform::Rect& box, double width, double height) {
    platform::Rect out = box;
    // Half the shortfall goes on each side: 30 grown to 44 adds 7. A box already large enough is
    // never shrunk.
    const double dx = std::max(0.0, width - (box.x2 - box.x1)) / 2;
    const double dy = std::max(0.0, height - (box.y2 - box.y1)) / 2;
    out.x1 -= dx;
    out.x2 += dx;
    out.y1 -= dy;
    out.y2 += dy;
    return out;
}

double distanceTo(const platform::Rect& box, platform::Vec2 p) {
    const double dx = std::max({box.x1 - p.x, 0.0, p.x - box.x2});
    const double dy = std::max({box.y1 - p.y, 0.0, p.y - box.y2});
    return std::hypot(dx, dy);
}

platform::Rect unite(const platform::Rect& a, const platform::Rect& b) {
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

bool touchHits(std::span<const TouchTarget> targets, std::size_t self, platform::Vec2 p, platform::Vec2 least) {
    if (self >= targets.size()) return false;
    if (targets[self].art.containsStrictly(p)) return true;
    const Reach mine = reachOf(targets[self], p, least);
    if (!mine.inside) return false;
    for (std::size_t k = 0; k < targets.size(); ++k) {
        if (k == self) continue;
        // Another target's art takes the tap whether or not that target grows.
        if (targets[k].art.containsStrictly(p)) return false;
        const Reach other = reachOf(targets[k], p, least);
        if (!other.inside) continue;
        // The index breaks ties, so two targets both 5 away cannot both claim the tap.
        if (other.distance < mine.distance || (other.distance == mine.distance && k < self)) return false;
    }
    return true;
}

int touchedTarget(std::span<const TouchTarget> targets, platform::Vec2 p, platform::Vec2 least) {
    for (std::size_t k = 0; k < targets.size(); ++k)
        if (targets[k].art.containsStrictly(p)) return static_cast<int>(k);
    // Reached only when no art holds the tap, so reach alone decides here.
    for (std::size_t k = 0; k < targets.size(); ++k)
        if (touchHits(targets, k, p, least)) return static_cast<int>(k);
    return -1;
}

} // namespace core

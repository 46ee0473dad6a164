#pragma once
// A BodySet stepped by Box2D alone, with whichever Box2D the program links
// (the game's build, or the packaged library in whirligo_bench_stock). Each
// frame the stars' pull is applied (untimed) and the world takes the scene's
// updates, as the adapter does: forces last the whole frame, nobody sleeps,
// and every pair of bodies collides.

#include "bench/body_set.h"

#include <memory>

namespace bench {

class BareWorld {
public:
    explicit BareWorld(const BodySet& set);
    ~BareWorld();
    BareWorld(const BareWorld&) = delete;
    BareWorld& operator=(const BareWorld&) = delete;

    // The stars' pull on every other body, as forces held for the next step.
    void applyStarPull();
    // One game frame of physics. Returns the wall-clock seconds it took.
    double step();
    std::size_t bodyCount() const;
    // Box2D's own profile of the last update, in milliseconds (0 where its
    // timers are compiled out).
    double profiledStepMs() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace bench

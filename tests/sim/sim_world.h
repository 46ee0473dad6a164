#pragma once
// A physics world with nothing in it: no stars, no director, no field. Bodies
// and stars are placed by hand, so each test shows exactly the instances that
// make its point.

#include "core/game.h"
#include "tests/support/headless_game.h"

namespace test {

struct SimWorld {
    static constexpr double kSize = 7680;

    explicit SimWorld(std::uint64_t seed = 1) : h(seed) {
        h.startInBareScene();
        core::World& w = h.world();
        w.width = kSize;
        w.height = kSize;
        w.createPhysics({.pixelsPerMetre = 32, .gravity = {0, 0}, .iterations = 20, .updatesPerSecond = 120,
                         .framesPerSecond = 30});
        w.view = {0, 0, kSize, kSize * 0.5625, kSize / 8, kSize * 0.5625 / 8};
        h.g().room_select = 1;
        h.g().sound = 1;
        h.g().vibrate = 1;
    }

    template <class T>
    T& make(double x, double y) {
        return h.world().create<T>(x, y);
    }
    // Forgets what the set-up played and drew.
    void forgetOutputs() {
        h.audio.clear();
        h.haptics.clear();
        h.effects.forget();
    }
    core::GameGlobals& g() { return h.g(); }
    core::World& world() { return h.world(); }
    void run(int frames = 1) { h.run(frames); }

    HeadlessGame h;
};

} // namespace test

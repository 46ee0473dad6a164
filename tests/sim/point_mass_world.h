#pragma once
// A bare physics world for the asteroid field and the comet: the sandbox's
// physics (scene 4's rate and iterations) in a scene with no controllers of
// its own, and stand-in stars that attract, sit in planetList and swallow
// nothing, so a test sees only the kinds it creates itself.

#include "core/game.h"
#include "scenes/scene_table.h"
#include "tests/support/headless_game.h"

namespace test {

// A star's mass on a circle, registered in planetList; no contact handlers.
struct PointMass : public core::KindOf<PointMass, core::Instance, "PointMass"> {
    void onCreate() override {
        bindFixture({.shape = platform::CircleShape{.radius = 50}, .density = 17000, .restitution = 0, .group = 1});
        g().planetList.push_back(id());
    }
};

struct PointMassWorld {
    explicit PointMassWorld(double size = 7680, std::uint64_t seed = 1) : h(seed) {
        h.startInBareScene();
        core::World& w = h.world();
        w.width = size;
        w.height = size;
        w.view = {0, 0, size, size * 0.5625, size / 8, size * 0.5625 / 8};
        w.createPhysics(*scenes::sceneInfo(core::SceneId::Areana04).physics);
    }
    core::World& world() { return h.world(); }
    core::GameGlobals& g() { return h.g(); }
    PointMass& addStar(double x, double y) { return world().create<PointMass>(x, y); }

    HeadlessGame h;
};

} // namespace test

// The aim preview: the path it draws while a launch is dragged is the one the
// body then takes, it shows only while the "AIM" setting is on and a launch
// is under way, and it changes nothing of the game.

#include "controls/aim_preview.h"
#include "core/dump.h"
#include "core/game.h"
#include "sim/asteroid_field.h"
#include "sim/bodies.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using platform::Vec2;
using Item = platform::headless::DrawnItem;

// The path drawn in the last frame: the far end of each of its segments.
std::vector<Vec2> drawnPath(const platform::headless::RecordingRenderer& renderer) {
    std::vector<Vec2> path;
    for (const Item& item : renderer.items())
        if (item.type == Item::Type::Line && item.space == platform::Space::World) path.push_back(item.end);
    return path;
}

// Scene 1 with nothing in it that moves but the body to come: its star, its
// director, no asteroid field. Window pixels are 3 world pixels there.
class AimPreview : public ::testing::Test {
protected:
    void SetUp() override {
        h.startIn(core::SceneId::Areana01);
        h.world().forEach<sim::Create_objs>([](sim::Create_objs& field) { field.destroy(); });
        h.world().forEach<sim::Asteroid_CO>([](sim::Asteroid_CO& a) { a.destroy(); });
        h.run();
    }
    // Presses at `from`, drags evenly to `to` over `frames` held frames, and
    // stays down there (no release).
    void dragAndHold(Vec2 from, Vec2 to, int frames) {
        h.input.press(0, from.x, from.y);
        h.run();
        for (int f = 1; f < frames; ++f) {
            const double t = static_cast<double>(f) / (frames - 1);
            h.input.move(0, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            h.run();
        }
    }

    test::HeadlessGame h;
};

TEST_F(AimPreview, IsTheBodysPathForItsFirstSecond) {
    h.g().aim_preview = 1;
    // Above and right of the star, a one-second drag to the left: a path
    // that curves about the star.
    dragAndHold({1060, 200}, {960, 190}, 30);
    const std::vector<Vec2> path = drawnPath(h.renderer);
    ASSERT_GE(path.size(), 30u);

    h.input.release(0, 960, 190);
    h.run();
    core::InstanceId id;
    h.world().forEach<sim::Object01_CO>([&id](sim::Object01_CO& b) { id = b.id(); });
    double travelled = 0;
    double worst = 0;
    for (int f = 0; f < 30; ++f) {
        if (f > 0) h.run();
        const auto* body = h.world().find<sim::Object01_CO>(id);
        ASSERT_NE(body, nullptr) << "frame " << f;
        const Vec2 at = body->centreOfMass();
        if (f > 0) travelled += std::hypot(path[f].x - path[f - 1].x, path[f].y - path[f - 1].y);
        worst = std::max(worst, std::hypot(at.x - path[f].x, at.y - path[f].y));
    }
    ASSERT_GT(travelled, 150); // the body did go somewhere
    // Within a pixel of the screen (3 world pixels) all the first second:
    // the preview steps as the physics does (a frame's forces as one
    // impulse, then drift).
    EXPECT_LT(worst, 3) << "travelled " << travelled;
}

TEST_F(AimPreview, IsDrawnOnlyWhileOnAndDragging) {
    dragAndHold({1000, 200}, {960, 190}, 8);
    EXPECT_TRUE(drawnPath(h.renderer).empty()); // the setting is off
    h.g().aim_preview = 1;
    h.input.move(0, 959, 190);
    h.run();
    EXPECT_FALSE(drawnPath(h.renderer).empty());
    h.input.release(0, 959, 190);
    h.run();
    EXPECT_TRUE(drawnPath(h.renderer).empty()); // launched: the latch is set
}

// The same drags give the same game, to the last number, with the preview on
// and off (its global apart).
TEST(AimPreviewGame, ChangesNothingOfTheGame) {
    auto play = [](double aim) {
        test::HeadlessGame h(5);
        h.startIn(core::SceneId::Areana01);
        h.g().aim_preview = aim;
        for (int launch = 0; launch < 3; ++launch) {
            const double x = 900 + 40 * launch;
            h.input.press(0, x, 250);
            h.run();
            for (int f = 1; f < 10; ++f) {
                h.input.move(0, x + 6 * f, 250 - 3 * f);
                h.run();
            }
            h.input.release(0, x + 54, 223);
            h.run(40);
        }
        h.run(200);
        nlohmann::ordered_json state = core::dumpState(h.game);
        state["globals"].erase("aim_preview");
        return state.dump();
    };
    EXPECT_EQ(play(1), play(0));
}

TEST(PredictLaunchPath, FallsStraightTowardALoneSourceFromRest) {
    const controls::GravitySource star{.at = {1000, 0}, .mass = 1e7, .radius = 10};
    const controls::PreviewStep step{.advance = {.frameSeconds = 1.0 / 30, .updatesPerFrame = 4}, .gravityConstant = 0.06673};
    const auto path = controls::predictLaunchPath({0, 0}, {0, 0}, 306, std::span(&star, 1), step, 60);
    ASSERT_EQ(path.size(), 60u);
    EXPECT_EQ(path[0], (Vec2{0, 0})); // no push: the first pull acts from the second frame
    for (std::size_t i = 1; i < path.size(); ++i) {
        EXPECT_DOUBLE_EQ(path[i].y, 0);
        EXPECT_GT(path[i].x, path[i - 1].x);
    }
}

TEST(PredictLaunchPath, EndsAtTheSourceItReaches) {
    const controls::GravitySource star{.at = {300, 0}, .mass = 0, .radius = 50};
    const controls::PreviewStep step{.advance = {.frameSeconds = 1.0 / 30, .updatesPerFrame = 2}};
    // 30 px a frame toward the star: at x = 270 after nine frames it is inside.
    const auto path = controls::predictLaunchPath({0, 0}, {900 * 306 * 30 / 32.0, 0}, 306, std::span(&star, 1), step, 90);
    ASSERT_FALSE(path.empty());
    EXPECT_LT(path.size(), 12u);
    EXPECT_GT(path.back().x, 240);
}

TEST(PredictLaunchPath, AnImmovableBodyHasNoPath) {
    const controls::PreviewStep step;
    EXPECT_TRUE(controls::predictLaunchPath({0, 0}, {1, 0}, 0, {}, step, 30).empty());
}

} // namespace

// The plain arena (scene 1) played through the pointer: a launched body falls
// into orbit and scores, touching bodies wear down into asteroids, and a star
// fed heavy bodies climbs its stages and bursts. Then the same arena through
// the headless program and its dump.

#include "core/game.h"
#include "sim/bodies.h"
#include "sim/stars.h"
#include "tests/sim/pointer_drag.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>

namespace {

// Scene 1 on a 1280 x 720 display: the view is (1920, 2880) and 3840 wide, so
// a window pixel is 3 world pixels; the star at (3840, 3840) is window (640, 320).
class Arena : public ::testing::Test {
protected:
    void SetUp() override {
        h.startIn(core::SceneId::Areana01);
        ASSERT_EQ(h.g().planetList.size(), 1u);
        star = h.world().find<sim::planet01_O>(h.g().planetList[0]);
        ASSERT_NE(star, nullptr);
    }
    void drag(core::Vec2 from, core::Vec2 to, int frames) { test::drag(h, from, to, frames, to); }
    // A launch with no push; then waits out the input latch.
    void drop(core::Vec2 at) {
        h.input.press(0, at.x, at.y);
        h.run();
        h.input.release(0, at.x, at.y);
        h.run();
        h.run(11);
    }
    double distanceToStar(const core::Instance& body) const {
        return std::hypot(body.x - star->x, body.y - star->y);
    }

    test::HeadlessGame h{11};
    sim::planet01_O* star = nullptr;
};

TEST_F(Arena, ALaunchedBodyFallsIntoOrbitAndScoresAsItCircles) {
    h.g().selected = 0;
    // 150 px above the star, pushed right by a 9 px drag held 30 frames:
    // about the 43 px/s of a circular orbit there.
    drag({637, 270}, {640, 270}, 30);
    ASSERT_EQ(h.g().obj1List.size(), 1u);
    const core::InstanceId id = h.g().obj1List[0];
    const auto* body = h.world().find<sim::Object01_CO>(id);
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->velocity().x, 30);

    double nearest = 1e9, farthest = 0, swept = 0;
    double bearing = std::atan2(-(star->y - body->y), star->x - body->x);
    const double startScore = h.g().game_score;
    for (int f = 0; f < 1500; ++f) {
        h.run();
        body = h.world().find<sim::Object01_CO>(id); // none once it is destroyed and swept
        if (body == nullptr) break;
        const double d = distanceToStar(*body);
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
        const double now = std::atan2(-(star->y - body->y), star->x - body->x);
        double step = now - bearing;
        if (step > std::numbers::pi) step -= 2 * std::numbers::pi;
        if (step < -std::numbers::pi) step += 2 * std::numbers::pi;
        swept += step;
        bearing = now;
    }
    ASSERT_NE(body, nullptr);
    EXPECT_GT(nearest, 100);
    EXPECT_LT(farthest, 220);
    EXPECT_GT(std::abs(swept), 2 * 2 * std::numbers::pi); // two full turns
    // Four quadrants a turn, a quarter point each.
    EXPECT_GE(h.g().game_score - startScore, 2);
}

TEST_F(Arena, BodiesThatTouchWearDownIntoAsteroids) {
    h.g().selected = 0;
    drop({360, 100}); // a small planet at (3000, 3180)
    ASSERT_EQ(h.g().obj1List.size(), 1u);
    // Ids, not pointers: a destroyed body is freed by the frame's sweep.
    const core::InstanceId small = h.g().obj1List[0];
    ASSERT_NE(h.world().find<sim::Object01_CO>(small), nullptr);
    const core::Vec2 smallAt{h.world().get(small)->x, h.world().get(small)->y};
    // A heavy body thrown at it from the left.
    h.g().selected = 3;
    drag({318, 100}, {328, 100}, 10);
    ASSERT_EQ(h.g().obj4List.size(), 1u);
    const core::InstanceId heavy = h.g().obj4List[0];
    ASSERT_NE(h.world().find<sim::Object04_CO>(heavy), nullptr);
    int debris = 0;
    for (int f = 0; f < 60 && h.world().exists(small); ++f) {
        h.run();
        if (h.world().exists(small)) continue;
        h.world().forEach<sim::Asteroid_CO>([&](sim::Asteroid_CO& a) {
            if (a.obj_health == 1 && std::hypot(a.x - smallAt.x, a.y - smallAt.y) < 64) ++debris;
        });
    }
    EXPECT_FALSE(h.world().exists(small));
    EXPECT_EQ(debris, 1);
    ASSERT_TRUE(h.world().exists(heavy));
    EXPECT_LT(h.world().find<sim::Object04_CO>(heavy)->obj_health, 9);
}

TEST_F(Arena, AStarFedHeavyBodiesClimbsItsStagesAndBursts) {
    h.g().selected = 3;
    // Just outside the star on each side in turn (99 world pixels out).
    const core::Vec2 drops[] = {{640, 287}, {673, 320}, {640, 353}, {607, 320}};
    const core::InstanceId starId = star->id(); // the star is freed once it bursts
    std::vector<double> stages;
    std::size_t asteroidsAtBurst = 0;
    for (const core::Vec2 at : drops) {
        h.input.press(0, at.x, at.y);
        h.run();
        h.input.release(0, at.x, at.y);
        h.run();
        ASSERT_EQ(h.g().obj4List.size(), stages.size() + 1); // launched (the star may be close)
        for (int f = 0; f < 300 && h.world().count<sim::Object04_CO>() > 0; ++f) h.run();
        ASSERT_EQ(h.world().count<sim::Object04_CO>(), 0u);
        if (!h.world().exists(starId)) {
            asteroidsAtBurst = h.world().count<sim::Asteroid_CO>(); // in the frame of the burst
            break;
        }
        stages.push_back(star->type);
        while (h.g().ticker2 > 0.5) h.run(); // the input latch after the launch
    }
    EXPECT_EQ(stages, (std::vector<double>{2, 3, 4}));
    EXPECT_FALSE(h.world().exists(starId));
    EXPECT_TRUE(h.g().planetList.empty());
    EXPECT_GE(asteroidsAtBurst, 100u);
}

// ---- the headless program ----

TEST(ArenaProgram, DumpShowsBodiesRegistriesSectorsScoreAndMasses) {
    test::TempDir dir;
    std::ofstream(dir.path() / "input.txt") << "# drop a small planet 150 px above the star\n"
                                               "10 press 0 640 270\n11 release 0 640 270\n";
    const auto dump = dir.path() / "state.json";
    const std::string command = std::string(WHIRLIGO_BINARY) + " --headless --scene 1 --frames 60 --seed 5" +
                                " --input " + (dir.path() / "input.txt").string() + " --data-dir " +
                                dir.path().string() + " --dump " + dump.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dump);
    const auto state = nlohmann::json::parse(in);
    const auto& g = state["globals"];
    EXPECT_EQ(g["obj1List"].size(), 1u);
    EXPECT_EQ(g["planetList"].size(), 1u);
    EXPECT_EQ(g["num_orbitors"], 1);
    EXPECT_DOUBLE_EQ(g["p01_mass"].get<double>(), 306);
    EXPECT_DOUBLE_EQ(g["p04_mass"].get<double>(), 466636);
    EXPECT_GT(g["game_score"].get<double>(), 0);
    int bodies = 0, stars = 0, directors = 0;
    for (const auto& instance : state["instances"]) {
        const auto& fields = instance["fields"];
        if (instance["kind"] == "Object01_CO") {
            ++bodies;
            EXPECT_EQ(instance["id"], g["obj1List"][0]);
            EXPECT_EQ(fields["obj_num"], 0);
            EXPECT_EQ(fields["obj_health"], 1);
            EXPECT_EQ(fields["has_score"], 1);
            EXPECT_EQ(fields["sectors"].size(), 4u);
            EXPECT_NEAR(instance["mass"].get<double>(), 306, 1e-6);
        } else if (instance["kind"] == "planet01_O") {
            ++stars;
            EXPECT_EQ(fields["density"], 17000);
            EXPECT_EQ(fields["type"], 0);
        } else if (instance["kind"] == "RuntimeDataManager") {
            ++directors;
            EXPECT_EQ(fields["client_data"].size(), 5u);
        }
    }
    EXPECT_EQ(bodies, 1);
    EXPECT_EQ(stars, 1);
    EXPECT_EQ(directors, 1);
}

} // namespace

// The arenas with an asteroid field, as they open and run: scenes 1 and 2
// with their belts, and a comet launched in scene 1.

#include "core/game.h"
#include "core/geometry.h"
#include "director/runtime_data_manager.h"
#include "scenes/scene_table.h"
#include "sim/asteroid_field.h"
#include "sim/bodies.h"
#include "sim/commet.h"
#include "sim/commet_tail.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using core::Kind;
using core::SceneId;
using platform::Vec2;

std::vector<sim::Asteroid_CO*> asteroids(core::World& world) {
    std::vector<sim::Asteroid_CO*> out;
    world.forEach<sim::Asteroid_CO>([&out](sim::Asteroid_CO& a) { out.push_back(&a); });
    return out;
}

class FieldScenes : public ::testing::TestWithParam<SceneId> {};

TEST_P(FieldScenes, OpenWithBeltsThatDriftAndAreToppedUp) {
    test::HeadlessGame h(5);
    h.startIn(GetParam());
    // Stars, the director, then the field, whose belts follow it.
    std::vector<Kind> order;
    h.world().forEachInstance([&order](core::Instance& i) { order.push_back(i.kind()); });
    const auto field = std::find(order.begin(), order.end(), sim::Create_objs::kKind);
    ASSERT_NE(field, order.end());
    EXPECT_EQ(*(field - 1), director::RuntimeDataManager::kKind);
    EXPECT_EQ(*(field + 1), sim::Asteroid_CO::kKind);
    EXPECT_EQ(h.world().count<sim::Asteroid_CO>(), 12u) << "3 belts of ceil(10 / 3)";

    h.run(1);
    EXPECT_GE(h.world().count<sim::Asteroid_CO>(), 15u) << "the first top-up";
    auto belt = asteroids(h.world());
    const core::InstanceId watched = belt.front()->id();
    const Vec2 start = belt.front()->centreOfMass();
    h.run(150);
    const auto* still = h.world().find<sim::Asteroid_CO>(watched);
    ASSERT_NE(still, nullptr);
    EXPECT_GT(core::pointDistance(still->centreOfMass(), start), 0) << "belts move under the pushes and the pull";

    // Losses are made up in the next late update.
    belt = asteroids(h.world());
    for (std::size_t i = 0; i + 3 < belt.size(); ++i) belt[i]->destroy();
    ASSERT_LT(h.world().count<sim::Asteroid_CO>(), 15u);
    h.run(1);
    EXPECT_GE(h.world().count<sim::Asteroid_CO>(), 3u + 5u);
}

INSTANTIATE_TEST_SUITE_P(Arenas, FieldScenes, ::testing::Values(SceneId::Areana01, SceneId::Areana02),
                         [](const auto& info) { return std::string(scenes::sceneInfo(info.param).name); });

// A comet launched by a drag in scene 1, 600 above the star and racing to the
// right: its tail points away from the star, and it wears as it passes.
TEST(FieldScenesComet, ALaunchedCometTrailsAwayFromTheStarAndWears) {
    test::HeadlessGame h(3);
    h.startIn(SceneId::Areana01);
    h.g().selected = 9;
    h.input.press(0, 600, 120);
    h.run(1);
    for (double x : {610, 620, 630, 640}) {
        h.input.move(0, x, 120);
        h.run(1);
    }
    h.input.release(0, 645, 120);
    h.run(1);
    ASSERT_EQ(h.g().commetList.size(), 1u);
    auto* comet = h.world().find<sim::Commet_CO>(h.g().commetList[0]);
    ASSERT_NE(comet, nullptr);
    EXPECT_EQ(comet->obj_health, 2);
    EXPECT_EQ(comet->obj_num, 9);
    EXPECT_EQ(comet->has_score, 1);
    const double fullMass = h.g().p05_mass;
    h.run(3);
    ASSERT_TRUE(comet->alive());
    EXPECT_LT(comet->mass(), fullMass);
    const core::Instance& star = *h.world().get(h.g().planetList[0]);
    const Vec2 away = comet->centreOfMass() - star.centreOfMass();
    const platform::headless::DrawnItem* line = nullptr;
    for (const auto& item : h.renderer.items())
        if (item.type == platform::headless::DrawnItem::Type::Line) line = &item;
    ASSERT_NE(line, nullptr);
    const Vec2 tail = line->end - line->position;
    EXPECT_GT(tail.x * away.x + tail.y * away.y, 0.99 * std::hypot(tail.x, tail.y) * std::hypot(away.x, away.y));
    EXPECT_GT(std::hypot(tail.x, tail.y), 10);
}

} // namespace

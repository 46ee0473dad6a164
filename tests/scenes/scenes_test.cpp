// The scene set-ups: world size, view, port, background and the "GAME OVER"
// anchor of each arena, for the three world sizes and other display shapes.

#include "core/game.h"
#include "scenes/scene_table.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

namespace {

using core::SceneId;

// Enters scenes in a headless game and compares the resulting globals, world, view, port and
// background with worked values. The arena tests go through enterScene, which writes the settings
// file, starts the game, sets the size globals and then changes scene. The ArenaCase rows carry
// the expected values into one parameterized test, while the scene table and the star positions
// are also checked without running a game. The order of WorldSize matters, because arenaCaseName
// uses its value as an index into the size names.
enum class WorldSize { Normal, Large, Massive };

// Chooses the world size as the menu would (its settings file and the globals
// its boxes drive), then enters `scene` from the main menu.
void enterScene(test::HeadlessGame& h, SceneId scene, WorldSize size) {
    const bool normal = size == WorldSize::Normal;
    const bool large = size == WorldSize::Large;
    const bool massive = size == WorldSize::Massive;
    // Written before start() so that the file is there when the menu loads. The keys are one step
    // off the enum: Large goes under "medium" and Massive under "large". The bools stream as 0 or
    // 1.
    std::ofstream(h.dataDir / "GameSettings.ini") << "[config]\nsmall=" << normal << "\nmedium=" << large
                                                  << "\nlarge=" << massive << "\n";
    h.start();
    const double w = normal ? 7680 : large ? 30720 : 61440;
    // Set after start(), since entering the main menu resets globals and could undo them.
    h.g().usert_room_width = w;
    h.g().usert_room_height = w;
    h.g().small_world = normal;
    h.g().large_world = large;
    h.g().massive_world = massive;
    h.g().room_select = scenes::sceneInfo(scene).number;
    h.game.goTo(scene);
    h.run(1);
    // On failure this returns only from the helper, so the calling test carries on with its own
    // checks.
    ASSERT_EQ(h.game.scene(), scene);
}

TEST(Globals, StartUpTakesTheDisplayRatio) {
    test::HeadlessGame h(1, {1280, 720});
    h.start();
    // 720 / 1280 = 0.5625, and the smallest view height is that ratio times 512, which is 288.
    EXPECT_DOUBLE_EQ(h.g().screen_ratio, 0.5625);
    EXPECT_DOUBLE_EQ(h.g().view_hmin, 288);
    EXPECT_DOUBLE_EQ(h.g().view_wmax, 1280);
    EXPECT_DOUBLE_EQ(h.g().view_hmax, 720);
    // The id already has a raw value, yet no instance answers to it at start-up.
    EXPECT_EQ(h.world().get(h.g().GUI_id), nullptr);
    EXPECT_EQ(h.g().GUI_id.raw(), 1010u);
    EXPECT_EQ(h.g().gmo_step, 50);
    EXPECT_EQ(h.g().p04_mass, 466636);
    // The display may change shape while the game runs.
    h.system.setDisplaySize({1000, 800});
    // One frame is enough for the new shape to be picked up: 800 / 1000 = 0.8.
    h.run(1);
    EXPECT_DOUBLE_EQ(h.g().screen_ratio, 0.8);
    EXPECT_DOUBLE_EQ(h.g().view_hmin, 0.8 * 512);
}

TEST(Globals, EnteringTheMenuAgainResetsTheState) {
    test::HeadlessGame h;
    h.start();
    h.g().game_score = 12;
    h.g().max_credits = 3;
    h.g().obj3List.push_back(core::InstanceId{1 << 20});
    h.g().obj_colour = 1;
    h.g().c_objects = 255;
    // Going to the menu from the menu still restarts it. The values set above differ from the
    // defaults, so a skipped reset would show.
    h.game.goTo(SceneId::MainMenu);
    h.run(1);
    EXPECT_EQ(h.g().game_score, 0);
    EXPECT_EQ(h.g().max_credits, 15);
    EXPECT_TRUE(h.g().obj3List.empty());
    EXPECT_EQ(h.g().obj_colour, 0);
    // The menu wrote the tint into the settings file in that frame, and the
    // new menu read it back.
    EXPECT_EQ(h.g().c_objects, 255);
}

struct ArenaCase {
    SceneId scene;
    WorldSize size;
    platform::DisplaySize display;
    double w;         // world width (= height)
    double viewScale; // view width / world width
    platform::Vec2 viewAt;
    double layerAlpha;
    // GoogleTest finds this by argument-dependent lookup and uses it to name the row in a failure
    // message instead of dumping its bytes.
    friend void PrintTo(const ArenaCase& c, std::ostream* os) {
        *os << scenes::sceneInfo(c.scene).name << " " << static_cast<int>(c.size);
    }
};

class ArenaView : public ::testing::TestWithParam<ArenaCase> {};

TEST_P(ArenaView, MatchesTheSceneTable) {
    const ArenaCase c = GetParam();
    test::HeadlessGame h(1, c.display);
    enterScene(h, c.scene, c.size);
    // Only heights depend on the display. A 61440 world at 1024 x 768 has r = 0.75, so the port is
    // 7680 x 5760 and, at scale 2, the view is 122880 x 92160.
    const double r = static_cast<double>(c.display.height) / c.display.width;
    const auto& view = h.world().view;
    EXPECT_DOUBLE_EQ(h.world().width, c.w);
    EXPECT_DOUBLE_EQ(h.world().height, c.w);
    EXPECT_DOUBLE_EQ(h.g().view_wmax, c.w);
    EXPECT_DOUBLE_EQ(h.g().view_hmax, r * c.w);
    EXPECT_DOUBLE_EQ(view.portWidth, c.w / 8);
    EXPECT_DOUBLE_EQ(view.portHeight, r * c.w / 8);
    EXPECT_DOUBLE_EQ(view.width, c.viewScale * c.w);
    EXPECT_DOUBLE_EQ(view.height, c.viewScale * r * c.w);
    EXPECT_DOUBLE_EQ(view.x, c.viewAt.x);
    EXPECT_DOUBLE_EQ(view.y, c.viewAt.y);
    EXPECT_DOUBLE_EQ(h.world().backgroundLayerAlpha, c.layerAlpha);
    ASSERT_NE(h.world().physics(), nullptr);
}

// GoogleTest needs unique names made of letters, digits and underscores, so two rows may not share
// scene, size and display together.
std::string arenaCaseName(const ::testing::TestParamInfo<ArenaCase>& info) {
    constexpr std::array<const char*, 3> sizes{"Normal", "Large", "Massive"};
    const ArenaCase& c = info.param;
    return std::string(scenes::sceneInfo(c.scene).name) + "_" + sizes[static_cast<int>(c.size)] + "_" +
           std::to_string(c.display.width) + "x" + std::to_string(c.display.height);
}

const platform::DisplaySize kWide{1280, 720};
const platform::DisplaySize kSquarish{1024, 768};

// In Areana02 the view starts at x = -w/2 and y = -w/16 whatever the display. That centres the
// world at 16:9, where (7680 - 8640) / 2 = -480, but not at 4:3. Areana04 starts a further w/8 to
// the left, which is 960 for a 7680 world.
INSTANTIATE_TEST_SUITE_P(
    Arenas, ArenaView,
    ::testing::Values(
        // NORMAL on a 16:9 display: port 960 x 540, view 15360 x 8640 at (-3840, -480).
        ArenaCase{SceneId::Areana02, WorldSize::Normal, kWide, 7680, 2, {-3840, -480}, 0.3},
        ArenaCase{SceneId::Areana02, WorldSize::Large, kWide, 30720, 2, {-15360, -1920}, 0.3},
        ArenaCase{SceneId::Areana02, WorldSize::Massive, kWide, 61440, 2, {-30720, -3840}, 0.3},
        ArenaCase{SceneId::Areana02, WorldSize::Normal, kSquarish, 7680, 2, {-3840, -480}, 0.3},
        ArenaCase{SceneId::Areana04, WorldSize::Normal, kWide, 7680, 2, {-3840 - 960, -480}, 0.5},
        ArenaCase{SceneId::Areana04, WorldSize::Massive, kSquarish, 61440, 2, {-30720 - 7680, -3840}, 0.5},
        // Scenes 1 and 3 keep their own size whatever the setting.
        ArenaCase{SceneId::Areana01, WorldSize::Massive, kWide, 7680, 0.5, {1920, 1920 + 960}, 0.4},
        ArenaCase{SceneId::Areana03, WorldSize::Normal, kSquarish, 7680, 0.5, {1920, 1920 + 960}, 0.4}),
    arenaCaseName);

TEST(ArenaSetUp, NormalWorldAnchorIsTheCentre) {
    test::HeadlessGame h;
    enterScene(h, SceneId::Areana02, WorldSize::Normal);
    EXPECT_DOUBLE_EQ(h.g().gmo_posx, 3840);
    EXPECT_DOUBLE_EQ(h.g().gmo_posy, 3840);
    // Entering the arena replaces the start-up step of 50. The expected values have two decimals,
    // hence the tolerance of 0.005.
    EXPECT_NEAR(h.g().gmo_step, 34.79, 0.005);
    EXPECT_NEAR(h.g().gmo_dir, 315.78, 0.005);
}

// The flags choose the pattern and the size scales it. Large uses halves and thirds of the world
// (30720 / 3 = 10240), Massive the centre and points a sixth in from the edges (61440 / 6 =
// 10240). Each flag is cleared before the next is set, and with none set the list is empty.
TEST(ArenaSetUp, StarPositionsFollowTheWorldSize) {
    core::GameGlobals g;
    using V = std::vector<platform::Vec2>;
    g.small_world = 1;
    EXPECT_EQ(scenes::starPositions(g, 7680, 7680), (V{{3840, 3840}}));
    g.small_world = 0;
    g.large_world = 1;
    EXPECT_EQ(scenes::starPositions(g, 30720, 30720), (V{{15360, 10240}, {10240, 20480}, {20480, 20480}}));
    g.large_world = 0;
    g.massive_world = 1;
    EXPECT_EQ(scenes::starPositions(g, 61440, 61440),
              (V{{10240, 10240}, {51200, 10240}, {30720, 30720}, {10240, 51200}, {51200, 51200}}));
    g.massive_world = 0;
    EXPECT_TRUE(scenes::starPositions(g, 61440, 61440).empty());
}

TEST(ArenaSetUp, BackgroundColourFollowsTheSetting) {
    test::HeadlessGame h;
    h.start();
    h.g().usert_room_width = h.g().usert_room_height = 7680;
    h.g().bk_colour1 = 1;
    h.g().c_colour1 = 0x203040;
    h.game.goTo(SceneId::Areana04);
    h.run(1);
    EXPECT_EQ(h.world().background, 0x203040);
    // The colour itself stays set, so the 0 below comes from the switch alone. The scene is
    // entered again because the background is checked as set on entry.
    h.g().bk_colour1 = 0;
    h.game.goTo(SceneId::Areana04);
    h.run(1);
    EXPECT_EQ(h.world().background, 0);
}

TEST(SceneTable, NumbersAndNames) {
    EXPECT_EQ(scenes::sceneTable().byNumber(2), SceneId::Areana02);
    EXPECT_EQ(scenes::sceneTable().byNumber(4), SceneId::Areana04);
    EXPECT_EQ(scenes::sceneTable().byNumber(5), std::nullopt);
    // A fractional number finds no scene; it is not rounded or cut to 2.
    EXPECT_EQ(scenes::sceneTable().byNumber(2.5), std::nullopt);
    EXPECT_EQ(scenes::sceneTable().byName("Instructions"), SceneId::Instructions);
    EXPECT_EQ(scenes::sceneTable().all().size(), 8u);
    // The physics settings are optional: the arenas read here have them and the menu has none, so
    // check before dereferencing for any other scene.
    const auto& p = *scenes::sceneInfo(SceneId::Areana01).physics;
    EXPECT_EQ(p.updatesPerSecond, 120);
    EXPECT_EQ(p.iterations, 20);
    EXPECT_EQ(scenes::sceneInfo(SceneId::Areana04).physics->updatesPerSecond, 90);
    EXPECT_EQ(scenes::sceneInfo(SceneId::Areana02).physics->iterations, 10);
    EXPECT_FALSE(scenes::sceneInfo(SceneId::MainMenu).physics.has_value());
}

} // namespace

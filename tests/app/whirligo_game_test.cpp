// One whole game of Whirligo without a window, played from the same script as
// the window's end-to-end test (tests/e2e/whirligo_game.input): from the
// menu, through wormholes and barriers, to the loss, the keypad and the
// menu's high-score table after the restart.

#include "controls/swiper_deflector.h"
#include "director/runtime_data_manager.h"
#include "director/wormhole.h"
#include "menu/key_pad.h"
#include "platform/input_script.h"
#include "sim/bodies.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <variant>

namespace {

using platform::ScriptEvent;
using platform::headless::DrawnItem;

// Queues the script's events of `frame` for the frame about to run.
void feed(test::DrivenInput& input, const platform::InputScript& script, long frame) {
    // The script is sorted by frame, so this range holds the events of this one frame, in the
    // script's order; a frame without events gives an empty range and queues nothing.
    const auto [from, to] = script.equal_range(frame);
    for (auto it = from; it != to; ++it) {
        const ScriptEvent& e = it->second;
        switch (e.action) {
        case ScriptEvent::Action::Press: input.press(e.pointer, e.at.x, e.at.y); break;
        case ScriptEvent::Action::Move: input.move(e.pointer, e.at.x, e.at.y); break;
        case ScriptEvent::Action::Release: input.release(e.pointer, e.at.x, e.at.y); break;
        case ScriptEvent::Action::DoubleTap: input.doubleTap(e.at.x, e.at.y); break;
        case ScriptEvent::Action::Key: input.key(e.code); break;
        case ScriptEvent::Action::Wheel: input.wheel(e.at.x, e.at.y, e.notches); break;
        case ScriptEvent::Action::DoublePress:
        // FAIL returns from feed alone, so the frame's remaining events are dropped while the
        // caller's loop runs on with the test marked as failed.
        case ScriptEvent::Action::Resize: FAIL() << "not used by this script"; break;
        }
    }
}

// Small planets come in two types, so the newest is sought over both by creation order; null when
// the world holds neither.
const core::Instance* newestSmallPlanet(core::World& world) {
    const core::Instance* newest = nullptr;
    auto consider = [&newest](const core::Instance& i) {
        if (newest == nullptr || i.creationOrder() > newest->creationOrder()) newest = &i;
    };
    world.forEach<sim::Object01_CO>(consider);
    world.forEach<sim::Object02_CO>(consider);
    return newest;
}

// Matches the whole text of an item, so a longer text that merely contains the words does not
// count.
bool drawnText(const test::HeadlessGame& h, const std::string& text) {
    for (const DrawnItem& item : h.renderer.items())
        if (item.type == DrawnItem::Type::Text && item.text == text) return true;
    return false;
}

TEST(WhirligoGame, FromTheMenuToTheHighScoreTable) {
    auto loaded = platform::loadInputScript(std::string(WHIRLIGO_SOURCE_DIR) + "/tests/e2e/whirligo_game.input");
    ASSERT_TRUE(std::holds_alternative<platform::InputScript>(loaded));
    const auto& script = std::get<platform::InputScript>(loaded);

    test::HeadlessGame h(3);
    h.start();
    h.g().G_Const = 50; // as --set does: planets fall into the star in seconds

    std::size_t mostWormholes = 0, barriersSeen = 0, planetsThroughWormholes = 0;
    // Kept across frames: the wormhole may already be gone in the frame where its planet is first
    // counted.
    core::Vec2 lastWormhole{-1, -1};
    std::size_t smallPlanets = 0;
    // Frames count from 1, so 0 means "not yet" and each of these keeps the first frame of its
    // event.
    long lostAt = 0, padAt = 0, menuAt = 0;
    bool gameOverDrawn = false, nameShown = false;
    double finalScore = -1;
    for (long frame = 1; frame <= 1000; ++frame) {
        feed(h.input, script, frame);
        h.run();
        // Read after the frame has run: once the scene has left the arena this block is skipped,
        // and finalScore keeps the value of the last arena frame.
        const bool inGame = h.game.scene() == core::SceneId::Areana02;
        if (inGame) {
            std::size_t wormholes = 0;
            h.world().forEach<director::WormHole_O>([&](director::WormHole_O& w) {
                ++wormholes;
                lastWormhole = {w.x, w.y};
            });
            mostWormholes = std::max(mostWormholes, wormholes);
            barriersSeen = std::max(barriersSeen, h.world().count<controls::swiperDeflector_sO>());
            // A new small planet stands where the last wormhole was.
            const std::size_t now = h.g().obj1List.size() + h.g().obj2List.size();
            // smallPlanets is a high-water mark, and a rise adds at most one to
            // planetsThroughWormholes. Going 0, 1, 2 with both planets in place gives 2 and 2; a
            // jump from 0 to 2 in one frame would give 1 against 2 and fail the equality below.
            if (now > smallPlanets) {
                if (const core::Instance* body = newestSmallPlanet(h.world()))
                    if (std::hypot(body->x - lastWormhole.x, body->y - lastWormhole.y) < 1) ++planetsThroughWormholes;
                smallPlanets = now;
            }
            if (lostAt == 0 && core::isSet(h.g().finished)) lostAt = frame;
            if (lostAt != 0) gameOverDrawn = gameOverDrawn || drawnText(h, "GAME OVER");
            if (padAt == 0 && h.world().count<menu::KeyPad_O>() > 0) padAt = frame;
            // The pad must hold the name and the renderer must show it in the same frame; one such
            // frame is enough.
            if (const auto* pad = h.world().find<menu::KeyPad_O>(h.g().numPad))
                nameShown = nameShown || (pad->hsstring == "JOE" && drawnText(h, "JOE"));
            finalScore = h.g().game_score;
        }
        if (frame == 230) {
            // Three swipes, three barriers along them, and the credits spent.
            ASSERT_EQ(h.world().count<controls::swiperDeflector_sO>(), 3u);
            h.world().forEach<controls::swiperDeflector_sO>([](controls::swiperDeflector_sO& b) {
                EXPECT_EQ(b.set, 1);
                EXPECT_GT(b.len, 100);
                EXPECT_NEAR(b.physicsRotation(), -b.angle, 1e-3);
            });
            EXPECT_LT(h.g().max_credits, 5);
        }
        // The game starts in the menu, so without the test on lostAt the opening frames would
        // already count as the return.
        if (menuAt == 0 && lostAt != 0 && h.game.scene() == core::SceneId::MainMenu) menuAt = frame;
    }
    EXPECT_EQ(mostWormholes, 1u);
    EXPECT_EQ(barriersSeen, 3u);
    EXPECT_GE(planetsThroughWormholes, 2u);
    EXPECT_EQ(planetsThroughWormholes, smallPlanets);
    ASSERT_GT(lostAt, 0);
    EXPECT_TRUE(gameOverDrawn);
    // Both frames are noted after the same h.run(), so the distance is exact: a loss at frame 400
    // needs the pad at 610.
    EXPECT_EQ(padAt, lostAt + 150 + 60);
    EXPECT_TRUE(nameShown);
    // Also fails when the menu never came back, as menuAt is then still 0.
    ASSERT_GT(menuAt, padAt);

    // The menu's table holds the name, built on the keypad, with the score.
    ASSERT_EQ(h.game.highScores().rows().size(), 1u);
    const platform::HighScoreRow& row = h.game.highScores().rows()[0];
    EXPECT_EQ(row.name, "JOE" + std::string(8, ' ') + std::string(9, ' ') + "EN R:1");
    // Compared without tolerance, so the table must keep the score unrounded.
    EXPECT_EQ(row.score, finalScore);
    bool tableShown = false;
    for (const DrawnItem& item : h.renderer.items())
        if (item.type == DrawnItem::Type::HighScores && item.text.find(row.name) != std::string::npos) tableShown = true;
    EXPECT_TRUE(tableShown);
}

} // namespace

// A game brought back after a kill is replayed on the display sizes it was
// played on, whatever the window's size now: the resume point's size at the
// start, each recorded resize from its frame on, then the window's own.

#include "app/replayed_display.h"
#include "assembly/headless_game.h"
#include "core/dump.h"
#include "platform/headless/recording.h"
#include "platform/sdl/pointer_mapper.h"
#include "platform/sdl/window_input.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

namespace {

using platform::DisplaySize;
using platform::ScriptEvent;

platform::InputScript scriptOf(const std::string& text) {
    auto parsed = platform::parseInputScript(text, "test");
    return std::get<platform::InputScript>(parsed);
}

TEST(ReplayedDisplay, FollowsTheRecordedSizesThenTheWindow) {
    platform::headless::HeadlessSystem window({800, 400});
    const platform::InputScript script = scriptOf("5 press 0 10 10\n"
                                                  "20 resize 1000 600\n"
                                                  "40 resize 640 480\n");
    app::ReplayedDisplay display(window, DisplaySize{1280, 720}, script);
    struct Case {
        long frame;
        DisplaySize shown;
    };
    const Case cases[] = {{1, {1280, 720}},  {19, {1280, 720}}, {20, {1000, 600}},
                          {39, {1000, 600}}, {40, {640, 480}},  {90, {640, 480}}};
    for (const Case& c : cases) {
        display.beforeFrame(c.frame);
        EXPECT_EQ(display.displaySize(), c.shown) << "frame " << c.frame;
    }
    display.replayEnds();
    EXPECT_EQ(display.displaySize(), (DisplaySize{800, 400}));
    window.setDisplaySize({900, 500});
    EXPECT_EQ(display.displaySize(), (DisplaySize{900, 500})) << "after the replay the window's size, as it changes";
}

TEST(ReplayedDisplay, WithoutAReplayItIsTheWindow) {
    platform::headless::HeadlessSystem window({800, 400});
    app::ReplayedDisplay display(window, std::nullopt, scriptOf("3 resize 1000 600\n"));
    display.beforeFrame(5);
    EXPECT_EQ(display.displaySize(), (DisplaySize{800, 400}));
}

// The game played headless on 1280 x 720 (a tap on "Whirligo", a drag in its
// arena, a resize, another drag), and the same input replayed through the
// window's input on a window of 800 x 400: with the recorded sizes the state
// is the same to the byte; on the window's own size it is not.
TEST(ReplayedDisplay, AReplayOnAnotherWindowSizeGivesThePlayedGame) {
    const std::string input = "10 press 0 544 194\n12 release 0 544 194\n"
                              "120 press 0 300 300\n122 move 0 420 330\n124 move 0 540 360\n126 release 0 540 360\n"
                              "150 resize 1000 600\n"
                              "180 press 0 200 400\n183 move 0 300 420\n186 release 0 380 430\n";
    constexpr long kFrames = 240;
    test::TempDir playedData;
    assembly::HeadlessGame played({.seed = 7, .display = {1280, 720}, .dataDir = playedData.path(),
                                   .script = scriptOf(input)});
    played.start();
    played.run(kFrames);
    const std::string expected = core::dumpState(played.game).dump();

    auto replay = [&](bool recordedSizes) {
        test::TempDir data;
        platform::headless::HeadlessSystem window({800, 400});
        const platform::InputScript script = scriptOf(input);
        app::ReplayedDisplay display(window, recordedSizes ? std::optional(DisplaySize{1280, 720}) : std::nullopt,
                                     script);
        platform::sdl::PointerMapper live;
        platform::sdl::WindowInput windowInput(live, display, script, nullptr);
        assembly::HeadlessGame replayed({.seed = 7, .display = {800, 400}, .dataDir = data.path()},
                                        {.input = &windowInput, .system = &display});
        replayed.start();
        for (long frame = 1; frame <= kFrames; ++frame) {
            display.beforeFrame(frame);
            replayed.game.runFrame();
        }
        return core::dumpState(replayed.game).dump();
    };
    EXPECT_EQ(replay(true), expected);
    EXPECT_NE(replay(false), expected) << "the window's own size would have changed the game";
}

} // namespace

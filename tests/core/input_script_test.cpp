// Scripted input: the pointer model frame by frame, and the script's errors.

#include "platform/input_script.h"

#include <gtest/gtest.h>

namespace {

using platform::InputScript;
using platform::ScriptInput;

// For scripts that must parse; "t" is the source name that error messages start with. EXPECT lets
// the function go on, and if parsing failed std::get throws, which ends the test as a failure.
InputScript parse(const std::string& text) {
    auto parsed = platform::parseInputScript(text, "t");
    EXPECT_TRUE(std::holds_alternative<InputScript>(parsed));
    return std::get<InputScript>(parsed);
}

TEST(InputScript, PressHoldRelease) {
    ScriptInput in(parse("2 press 0 10 20\n3 move 0 15 25\n5 release 0 30 40\n"));
    EXPECT_FALSE(in.next(1).pointers[0].held);
    auto f2 = in.next(2).pointers[0];
    EXPECT_TRUE(f2.pressed && f2.held && !f2.released);
    auto f3 = in.next(3).pointers[0];
    EXPECT_TRUE(!f3.pressed && f3.held);
    EXPECT_EQ(f3.window, (platform::Vec2{15, 25}));
    // No line names frame 4, so the pointer simply keeps its state from frame 3.
    EXPECT_TRUE(in.next(4).pointers[0].held);
    // In its release frame a pointer is no longer held, yet it reports the release position. The
    // released flag is gone again in frame 6.
    auto f5 = in.next(5).pointers[0];
    EXPECT_TRUE(f5.released && !f5.held);
    EXPECT_EQ(f5.window, (platform::Vec2{30, 40}));
    auto f6 = in.next(6).pointers[0];
    EXPECT_FALSE(f6.released || f6.held || f6.pressed);
}

TEST(InputScript, DoubleTapAndKeysLastOneFrame) {
    // The script has lines for frame 4 only: the releases seen in frame 5 come from the player
    // itself. The text after # is ignored.
    ScriptInput in(parse("4 doubletap 5 6 # second tap\n4 key 8\n"));
    auto f4 = in.next(4);
    EXPECT_TRUE(f4.pointers[0].pressed && f4.pointers[0].secondaryPressed && f4.pointers[0].secondaryHeld);
    ASSERT_EQ(f4.keys.size(), 1u);
    EXPECT_TRUE(f4.keys[0].down);
    auto f5 = in.next(5);
    EXPECT_TRUE(f5.pointers[0].released && !f5.pointers[0].held && !f5.pointers[0].secondaryHeld);
    // The key's release arrives as a second key event with down false, and frame 6 has none.
    ASSERT_EQ(f5.keys.size(), 1u);
    EXPECT_FALSE(f5.keys[0].down);
    EXPECT_TRUE(in.next(6).keys.empty());
}

TEST(InputScript, ErrorsNameTheLine) {
    // Texts with the part of the message each must produce. In the first, a good line precedes the
    // bad one, which shows that lines count from 1. The large frame number is the greatest signed
    // 64-bit value: it can be read as a number but is still refused.
    const std::pair<const char*, const char*> cases[] = {
        {"1 press 0 1 1\nx press 0 1 1\n", "t:2: expected a frame number"},
        {"0 press 0 1 1\n", "t:1: frames count from 1"},
        {"3 press 2 1 1\n", "t:1: bad arguments for press"},
        {"3 move 0 1\n", "t:1: bad arguments for move"},
        {"3 key\n", "t:1: bad arguments for key"},
        {"3 key 8 9\n", "t:1: bad arguments for key"},
        {"3\n", "t:1: missing action"},
        {"9223372036854775807 key 8\n", "t:1: frame number too large"},
        // A display is at least a pixel and at most 16384 each way, in whole pixels.
        {"3 resize 0 720\n", "t:1: bad arguments for resize"},
        {"3 resize 1280 -1\n", "t:1: bad arguments for resize"},
        {"3 resize 16385 720\n", "t:1: bad arguments for resize"},
        {"3 resize 1280.5 720\n", "t:1: bad arguments for resize"},
        {"3 resize 1280\n", "t:1: bad arguments for resize"},
        {"3 resize 1280 720 1\n", "t:1: bad arguments for resize"},
        {"3 resize 99999999999999999999 720\n", "t:1: bad arguments for resize"},
    };
    for (const auto& [text, message] : cases) {
        auto parsed = platform::parseInputScript(text, "t");
        // This stops at the first text that parses after all, since std::get below would throw on
        // it.
        ASSERT_TRUE(std::holds_alternative<platform::ScriptError>(parsed)) << text;
        EXPECT_NE(std::get<platform::ScriptError>(parsed).message.find(message), std::string::npos)
            << std::get<platform::ScriptError>(parsed).message;
    }
}

TEST(InputScript, RecordedLinesParseBack) {
    const platform::ScriptEvent e{.action = platform::ScriptEvent::Action::Release, .pointer = 1, .at = {12.5, 3}};
    // A formatted event carries no line end, so the newline is added here.
    const auto script = parse(platform::formatScriptEvent(9, e) + "\n");
    ASSERT_EQ(script.size(), 1u);
    EXPECT_EQ(script.begin()->first, 9);
    EXPECT_EQ(script.begin()->second.pointer, 1);
    EXPECT_EQ(script.begin()->second.at, (platform::Vec2{12.5, 3}));
}

// Unlike doubletap, doublepress brings no release of its own: both buttons stay down through
// frames 4 and 5, which have no lines, and the single release of pointer 0 lets go of both.
TEST(InputScript, ADoublePressStaysDownUntilItsRelease) {
    ScriptInput in(parse("3 doublepress 40 50\n6 release 0 41 52\n"));
    in.next(2);
    auto f3 = in.next(3).pointers[0];
    EXPECT_TRUE(f3.pressed && f3.secondaryPressed && f3.held && f3.secondaryHeld);
    for (long f = 4; f <= 5; ++f) {
        auto held = in.next(f).pointers[0];
        EXPECT_TRUE(held.held && held.secondaryHeld && !held.released) << f;
    }
    auto f6 = in.next(6).pointers[0];
    EXPECT_TRUE(f6.released && f6.secondaryReleased && !f6.held && !f6.secondaryHeld);
}

TEST(InputScript, WheelNotchesLastTheirFrame) {
    ScriptInput in(parse("2 wheel 100 200 1.5\n2 wheel 110 210 -0.5\n"));
    auto f2 = in.next(2);
    // Notches within a frame add up, 1.5 - 0.5 = 1.0, while the position is that of the last wheel
    // line. The next frame starts again from 0.
    EXPECT_DOUBLE_EQ(f2.wheel, 1.0);
    EXPECT_EQ(f2.wheelAt, (platform::Vec2{110, 210}));
    EXPECT_EQ(in.next(3).wheel, 0);
}

// A resize is seen in its own frame only; the pointers keep their state.
TEST(InputScript, AResizeIsSeenInItsFrame) {
    ScriptInput in(parse("2 press 0 10 20\n3 resize 1024 768\n3 move 0 11 21\n"));
    EXPECT_FALSE(in.next(2).resize);
    const auto f3 = in.next(3);
    // ASSERT, because the next line dereferences the size.
    ASSERT_TRUE(f3.resize);
    EXPECT_EQ(*f3.resize, (platform::DisplaySize{1024, 768}));
    EXPECT_TRUE(f3.pointers[0].held);
    EXPECT_EQ(f3.pointers[0].window, (platform::Vec2{11, 21}));
    EXPECT_FALSE(in.next(4).resize);
}

TEST(InputScript, EveryRecordedEventReadsBackExactly) {
    using A = platform::ScriptEvent::Action;
    // Positions of a touch screen are fractions of a pixel; a replay needs them to the last bit.
    const platform::ScriptEvent events[] = {
        {.action = A::Press, .pointer = 0, .at = {0.1 + 0.2, 1279.9999999}},
        {.action = A::Move, .pointer = 1, .at = {-12.000001, 1e-7}},
        {.action = A::Release, .pointer = 1, .at = {123456.789, 2.0 / 3.0}},
        {.action = A::DoubleTap, .at = {640, 360}},
        {.action = A::DoublePress, .at = {3.14159265358979, 2.718281828}},
        {.action = A::Wheel, .at = {5, 6}, .notches = -0.3333333333333},
        {.action = A::Key, .code = 8},
        {.action = A::Resize, .size = {16384, 1}},
    };
    std::string text;
    // The events share frame 4 on purpose: the checks below go by index, so entries of one frame
    // must come back in the order of their lines.
    for (const auto& e : events) text += platform::formatScriptEvent(4, e) + "\n";
    const auto script = parse(text);
    // A longer script would run past the end of events in the loop, so the test stops here on a
    // mismatch.
    ASSERT_EQ(script.size(), std::size(events));
    std::size_t i = 0;
    for (const auto& [frame, e] : script) {
        EXPECT_EQ(frame, 4);
        EXPECT_EQ(e.action, events[i].action) << i;
        // Equality is exact, with no tolerance: 0.1 + 0.2 is 0.30000000000000004 and needs 17
        // significant digits to survive. Actions whose line has no position, such as Key, must
        // come back with the default one.
        EXPECT_EQ(e.at, events[i].at) << i;
        EXPECT_EQ(e.notches, events[i].notches) << i;
        EXPECT_EQ(e.code, events[i].code) << i;
        EXPECT_EQ(e.size, events[i].size) << i;
        ++i;
    }
}

// A pointer stays within a million pixels of the window's corner, however
// far it is dragged out of the window; beyond that the line is refused like
// any other bad value, before it can carry the view or a body out of range.
TEST(InputScript, PositionsTooFarForAPointerAreRefusedWithTheLine) {
    // One coordinate out of range is enough, on either axis and of either sign, and the limit
    // holds for the wheel's position too.
    const char* far[] = {
        "2 release 0 1e300 1e300", "2 press 1 1000000.5 0", "2 move 0 0 -1000001",
        "2 doubletap 1e300 5",     "2 doublepress 5 -2e6",  "2 wheel 1e300 1e300 1",
    };
    for (const char* line : far) {
        auto parsed = platform::parseInputScript(std::string("1 press 0 1 1\n") + line + "\n", "t");
        ASSERT_TRUE(std::holds_alternative<platform::ScriptError>(parsed)) << line;
        const std::string& message = std::get<platform::ScriptError>(parsed).message;
        EXPECT_NE(message.find("t:2: position too far to be a pointer's"), std::string::npos) << message;
    }
    // The farthest a pointer goes is still one.
    const auto script = parse("2 press 0 1000000 -1000000\n3 wheel -1000000 1000000 1e300\n4 key 2147483647\n");
    // The limit itself is allowed, and it binds positions only: 1e300 wheel notches and the key
    // code 2147483647 pass.
    EXPECT_EQ(script.size(), 3u);
}

} // namespace

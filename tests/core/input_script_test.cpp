// Scripted input: the pointer model frame by frame, and the script's errors.

#include "platform/input_script.h"

#include <gtest/gtest.h>

namespace {

using platform::InputScript;
using platform::ScriptInput;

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
    EXPECT_TRUE(in.next(4).pointers[0].held);
    auto f5 = in.next(5).pointers[0];
    EXPECT_TRUE(f5.released && !f5.held);
    EXPECT_EQ(f5.window, (platform::Vec2{30, 40}));
    auto f6 = in.next(6).pointers[0];
    EXPECT_FALSE(f6.released || f6.held || f6.pressed);
}

TEST(InputScript, DoubleTapAndKeysLastOneFrame) {
    ScriptInput in(parse("4 doubletap 5 6 # second tap\n4 key 8\n"));
    auto f4 = in.next(4);
    EXPECT_TRUE(f4.pointers[0].pressed && f4.pointers[0].secondaryPressed && f4.pointers[0].secondaryHeld);
    ASSERT_EQ(f4.keys.size(), 1u);
    EXPECT_TRUE(f4.keys[0].down);
    auto f5 = in.next(5);
    EXPECT_TRUE(f5.pointers[0].released && !f5.pointers[0].held && !f5.pointers[0].secondaryHeld);
    ASSERT_EQ(f5.keys.size(), 1u);
    EXPECT_FALSE(f5.keys[0].down);
    EXPECT_TRUE(in.next(6).keys.empty());
}

TEST(InputScript, ErrorsNameTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 press 0 1 1\nx press 0 1 1\n", "t:2: expected a frame number"},
        {"0 press 0 1 1\n", "t:1: frames count from 1"},
        {"3 press 2 1 1\n", "t:1: bad arguments for press"},
        {"3 move 0 1\n", "t:1: bad arguments for move"},
        {"3 key\n", "t:1: bad arguments for key"},
        {"3 key 8 9\n", "t:1: bad arguments for key"},
        {"3\n", "t:1: missing action"},
    };
    for (const auto& [text, message] : cases) {
        auto parsed = platform::parseInputScript(text, "t");
        ASSERT_TRUE(std::holds_alternative<platform::ScriptError>(parsed)) << text;
        EXPECT_NE(std::get<platform::ScriptError>(parsed).message.find(message), std::string::npos)
            << std::get<platform::ScriptError>(parsed).message;
    }
}

TEST(InputScript, RecordedLinesParseBack) {
    const platform::ScriptEvent e{.action = platform::ScriptEvent::Action::Release, .pointer = 1, .at = {12.5, 3}};
    const auto script = parse(platform::formatScriptEvent(9, e) + "\n");
    ASSERT_EQ(script.size(), 1u);
    EXPECT_EQ(script.begin()->first, 9);
    EXPECT_EQ(script.begin()->second.pointer, 1);
    EXPECT_EQ(script.begin()->second.at, (platform::Vec2{12.5, 3}));
}

} // namespace

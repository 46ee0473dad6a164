// The settings file: what a first start writes, how a missing, damaged or
// hand-edited file is read, and that the settings survive a restart.

#include "assembly/headless_game.h"
#include "menu/radio_boxes.h"
#include "menu/toggle_boxes.h"
#include "scenes/scene_table.h"
#include "tests/menu/menu_steps.h"
#include "tests/platform/storage_fixture.h"

#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>

namespace {

using core::Kind;
using menu_test::isOn;
using menu_test::readSettings;
using menu_test::writeSettings;

// The keys and values of the file's "config" section, as text.
std::map<std::string, std::string> configSection(const std::string& text) {
    // A key that occurs twice is kept once, with its last value, so the size counts distinct keys.
    std::map<std::string, std::string> keys;
    std::istringstream lines(text);
    std::string line;
    bool inConfig = false;
    // Strips carriage returns too, so files with Windows line ends read the same. A string of
    // blanks only gives an empty one, before substr could be called with npos.
    const auto trim = [](std::string s) {
        const auto first = s.find_first_not_of(" \t\r");
        const auto last = s.find_last_not_of(" \t\r");
        return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
    };
    while (std::getline(lines, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            // Any other heading closes the section, and a later "[config]" opens it again. Keys
            // above the first heading are left out.
            inConfig = line == "[config]";
            continue;
        }
        // Splits at the first '=', so "a=b=c" gives the key "a" with the value "b=c", and "small="
        // gives an empty value. A line without '=' is skipped.
        const auto eq = line.find('=');
        if (inConfig && eq != std::string::npos) keys[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
    return keys;
}

// The 23 keys of a whole file. Tests that compare only the size with 23 rely on this list: the
// first-start test checks both the size and each name, so no other key can slip in.
constexpr const char* kAllKeys[] = {
    "red_idx", "green_idx", "blue_idx", "black_bkg", "colour1_bkg", "c_colour1", "c_objects", "c_objects2",
    "c_deflector", "vibrate", "vibrate_enable", "sound", "sound_enable", "easy", "hard", "Vhard", "small",
    "medium", "large", "obj_colour", "obj_colour2", "def_colour", "aim"};

TEST(SettingsFile, FirstStartUsesTheDefaultsAndWritesEveryKey) {
    test::HeadlessGame h;
    h.start();
    // start() by itself writes nothing; the file appears with the first frame below.
    ASSERT_FALSE(std::filesystem::exists(h.dataDir / "GameSettings.ini"));
    for (const auto& b : menu_test::kBoxes) {
        const bool onByDefault = b.kind == menu::Easy::kKind || b.kind == menu::Small::kKind || b.kind == menu::Black::kKind;
        EXPECT_EQ(isOn(h, b.kind), onByDefault) << core::kindName(b.kind);
    }
    EXPECT_EQ(h.g().sound, 0);
    EXPECT_EQ(h.g().vibrate, 0);
    for (double v : {h.g().gred_idx, h.g().ggreen_idx, h.g().gblue_idx, h.g().c_colour1, h.g().c_objects,
                     h.g().c_objects2, h.g().c_deflector})
        EXPECT_EQ(v, 0);

    h.run(1);
    const auto keys = configSection(readSettings(h));
    EXPECT_EQ(keys.size(), 23u);
    for (const char* key : kAllKeys) {
        ASSERT_TRUE(keys.contains(key)) << key;
        const bool one = std::string_view(key) == "easy" || std::string_view(key) == "small" ||
                         std::string_view(key) == "black_bkg";
        EXPECT_DOUBLE_EQ(std::stod(keys.at(key)), one ? 1 : 0) << key;
    }
    // The boxes that are on have set their globals by the end of the frame.
    EXPECT_EQ(h.g().num_asteroids, 10);
    // These follow from the default boxes: Easy gives the 10 and 2000, Small the width of 7680.
    EXPECT_EQ(h.g().max_asteroids, 2000);
    EXPECT_EQ(h.g().usert_room_width, 7680);
    EXPECT_EQ(h.g().small_world, 1);
}

// What a damaged or hand-edited file gives, value by value.
struct DamagedFile {
    // Also the last part of the test's name, so it must be unique and made of letters and digits,
    // without spaces.
    const char* name;
    const char* content;
    std::map<Kind, bool> boxes; // the states to check after the set-up
    std::map<std::string, double> globals; // after the first frame
};

// Looks a global up by its name so that the cases can be plain tables. An unknown name is reported
// as a failure, because the 0 returned for it could otherwise pass for an expected 0.
double global(test::HeadlessGame& h, const std::string& name) {
    for (const auto& n : core::globalNumbers())
        if (n.name == name) return h.g().*n.member;
    ADD_FAILURE() << "no global " << name;
    return 0;
}

class DamagedSettings : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedSettings, AreReadValueByValue) {
    const DamagedFile& c = GetParam();
    test::HeadlessGame h;
    // Has to be in place before start(), which reads it while the menu is set up.
    writeSettings(h, c.content);
    h.start();
    // Boxes are checked before a frame runs, showing what was read. The globals wait for the first
    // frame, in which the boxes that are on set theirs and the channels are cut to range.
    for (const auto& [kind, on] : c.boxes) EXPECT_EQ(isOn(h, kind), on) << core::kindName(kind);
    h.run(1);
    for (const auto& [name, value] : c.globals) EXPECT_DOUBLE_EQ(global(h, name), value) << name;
    // The file is whole again after the first frame.
    EXPECT_EQ(configSection(readSettings(h)).size(), 23u);
}

// Sound has two keys: "sound" is the global and "sound_enable" the state of its box. In
// SomeKeysMissing only the first is given, so the box stays off while the global is 1. In
// OutOfRange, 0.7 turns the sound box on but 0.4 leaves Hard off, and Vhard together with Large
// gives 30 asteroids. The string in NotAnIniFile is split after \x7f because the E of "ELF" is a
// hex digit and would be taken into the escape.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSettings,
    ::testing::Values(
        DamagedFile{"SomeKeysMissing",
                    "[config]\nhard=1\neasy=0\nsound=1\n",
                    {{menu::Easy::kKind, false}, {menu::Hard::kKind, true}, {menu::Small::kKind, true}, {menu::Black::kKind, true},
                     {menu::Sound_on::kKind, false}},
                    {{"num_asteroids", 50}, {"max_asteroids", 4000}, {"sound", 1}, {"usert_room_width", 7680}}},
        // Unreadable values fall back to their own defaults; two boxes of one
        // group on: the later one wins every frame.
        DamagedFile{"GarbageValues",
                    "[config]\neasy=abc\nhard=1\nsmall=\nmedium=yes\nblack_bkg=[x]\nc_colour1=blue\n",
                    {{menu::Easy::kKind, true}, {menu::Hard::kKind, true}, {menu::Small::kKind, true}, {menu::Medium::kKind, false},
                     {menu::Black::kKind, true}},
                    {{"num_asteroids", 50}, {"c_colour1", 0}}},
        // Out of range: states above 0.5 are on; a negative channel is 0, a
        // fraction its integer part, above 255 is cut to 255 after one frame;
        // a colour outside 0..16777215 keeps the start value 0.
        DamagedFile{"OutOfRange",
                    "[config]\nred_idx=300\ngreen_idx=-5\nblue_idx=12.7\nc_colour1=99999999\nc_objects=-1\n"
                    "c_objects2=nan\nc_deflector=65280\nsound=7\nsound_enable=0.7\nhard=0.4\nVhard=2\n"
                    "large=1e300\nsmall=-3\n",
                    {{menu::Sound_on::kKind, true}, {menu::Hard::kKind, false}, {menu::Vhard::kKind, true}, {menu::Large::kKind, true},
                     {menu::Small::kKind, false}},
                    {{"gred_idx", 255}, {"ggreen_idx", 0}, {"gblue_idx", 12}, {"c_colour1", 0}, {"c_objects", 0},
                     {"c_objects2", 0}, {"c_deflector", 65280}, {"sound", 1}, {"num_asteroids", 30},
                     {"max_asteroids", 8000}, {"usert_room_width", 61440}}},
        // Not an INI file at all.
        DamagedFile{"NotAnIniFile",
                    "\x7f" "ELF\x01\x02 garbage ]]] [[[ = = =\n\xff\xfe\n",
                    {{menu::Easy::kKind, true}, {menu::Small::kKind, true}, {menu::Black::kKind, true}},
                    {{"num_asteroids", 10}, {"sound", 0}}},
        // Hand-edited files: indented keys are keys, and a long line is one line.
        DamagedFile{"IndentedKeys",
                    "[config]\n  easy=0\n  hard=1\n",
                    {{menu::Easy::kKind, false}, {menu::Hard::kKind, true}},
                    {{"num_asteroids", 50}}},
        DamagedFile{"ATabIndentedKeyAfterAnother",
                    "[config]\neasy=0\n\thard=1\n",
                    {{menu::Easy::kKind, false}, {menu::Hard::kKind, true}},
                    {{"num_asteroids", 50}}},
        DamagedFile{"ALongCommentEndingInAKey",
                    "[config]\n; a note long enough to wrap in any editor, about what these settings are for and "
                    "why they were chosen, written by hand and then left for later, as notes are, until someone "
                    "reads it again and wonders what easy=0\n",
                    {{menu::Easy::kKind, true}},
                    {{"num_asteroids", 10}}},
        // No box of a group on: the group sets nothing and its globals keep
        // their start values.
        DamagedFile{"NoWorldSizeOn",
                    "[config]\nsmall=0\nmedium=0\nlarge=0\n",
                    {{menu::Small::kKind, false}, {menu::Medium::kKind, false}, {menu::Large::kKind, false}},
                    {{"usert_room_width", 15360}, {"small_world", 1}, {"num_asteroids", 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, AFileThatCannotBeReadOrWrittenGivesTheDefaults) {
    test::HeadlessGame h;
    // A directory of that name makes both reading and writing fail, whatever rights the user
    // running the tests has.
    std::filesystem::create_directory(h.dataDir / "GameSettings.ini"); // in the way of the file
    h.start();
    EXPECT_TRUE(isOn(h, menu::Easy::kKind));
    EXPECT_TRUE(isOn(h, menu::Black::kKind));
    menu_test::tapBox(h, menu::Hard::kKind); // the menu goes on working
    h.run(1);
    EXPECT_EQ(h.g().num_asteroids, 50);
    EXPECT_TRUE(std::filesystem::is_directory(h.dataDir / "GameSettings.ini"));
}

TEST(SettingsFile, AFileThePlayerCannotReadIsNeverReplaced) {
    test::HeadlessGame h;
    const auto file = h.dataDir / "GameSettings.ini";
    writeSettings(h, "[config]\nhard=1\neasy=0\n");
    // Taken away only after the text is written, and before start() tries to read it.
    std::filesystem::permissions(file, std::filesystem::perms::none);
    const storage_test::PermissionsApply permissions;
    // File modes do not hold back a root user, and then the test would prove nothing. The skip
    // comes before the capture of stderr begins, so leaving here does not leave a capture open.
    SKIP_UNLESS_PERMISSIONS_APPLY(permissions);
    testing::internal::CaptureStderr();
    h.start();
    EXPECT_TRUE(isOn(h, menu::Easy::kKind)); // the defaults
    h.run(2);
    menu_test::tapBox(h, menu::Vhard::kKind);
    h.run(2);
    // Ends the capture before the checks, so that their own messages are not swallowed.
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(h.g().num_asteroids, 100); // the menu goes on working
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms::none);
    // The content cannot be read, but size and mode can. A file written anew by the menu would
    // hold all the keys and so be longer than these two.
    EXPECT_EQ(std::filesystem::file_size(file), std::string("[config]\nhard=1\neasy=0\n").size());
    EXPECT_NE(said.find("cannot read " + file.string()), std::string::npos) << said;
    // Searches again from one character past the first hit. Six frames have run by now, so a
    // message repeated on every frame would show up here.
    EXPECT_EQ(said.find("cannot read", said.find("cannot read") + 1), std::string::npos) << said; // once
}

TEST(SettingsFile, AFileDeletedWhileTheMenuIsOpenIsWrittenBackWithinAFrame) {
    test::HeadlessGame h;
    h.start();
    menu_test::tapBox(h, menu::Hard::kKind);
    h.run(1);
    const std::string saved = readSettings(h);
    ASSERT_EQ(configSection(saved).at("hard"), "1");
    std::filesystem::remove(h.dataDir / "GameSettings.ini");
    // No setting has changed since the last write, so the missing file alone must bring about this
    // one, with the very same text.
    h.run(1);
    EXPECT_EQ(readSettings(h), saved);
}

TEST(SettingsFile, AFifoInTheFilesPlaceBlocksNothing) {
    // Opening a FIFO for reading normally waits until someone opens it for writing, which would
    // hang start(). The watchdog is therefore made before the game.
    const storage_test::Watchdog watchdog(20);
    test::HeadlessGame h;
    const auto file = h.dataDir / "GameSettings.ini";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    h.start();
    h.run(3);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(isOn(h, menu::Easy::kKind));
    // Writing must not put a regular file in its place either.
    EXPECT_TRUE(std::filesystem::is_fifo(file));
    EXPECT_NE(said.find("it is a FIFO"), std::string::npos) << said;
}

TEST(SettingsFile, ChannelAboveRangeIsShownForOneFrame) {
    test::HeadlessGame h;
    writeSettings(h, "[config]\nred_idx=300\n");
    h.start();
    // Reading keeps the 300 as it is. The first frame still draws it and leaves 255 behind, so the
    // second frame no longer shows 300, and the file ends up with 255.
    EXPECT_EQ(h.g().gred_idx, 300);
    h.run(1);
    EXPECT_TRUE(std::ranges::count(h.renderer.texts(), "300") == 1);
    EXPECT_EQ(h.g().gred_idx, 255);
    h.run(1);
    EXPECT_TRUE(std::ranges::count(h.renderer.texts(), "300") == 0);
    EXPECT_DOUBLE_EQ(std::stod(configSection(readSettings(h)).at("red_idx")), 255);
}

TEST(SettingsFile, SettingsSurviveARestartOfTheProgram) {
    // Declared outside the block so that the folder outlives the first game. That game is gone
    // before the second is made, which leaves the file as the only way for the settings to pass
    // between them.
    test::TempDir data;
    {
        test::HeadlessGame first(1, {1280, 720}, data.path());
        first.start();
        menu_test::tapBox(first, menu::Vhard::kKind);
        menu_test::tapBox(first, menu::Large::kKind);
        menu_test::tapBox(first, menu::Sound_on::kKind);
        menu_test::tapBox(first, menu::Object_Colour::kKind);
        // Set directly, without a tap on the colour controls. The frame run afterwards is needed,
        // or these two values would not be in the file yet.
        first.g().gred_idx = 17;
        first.g().c_objects = platform::makeColour(1, 2, 3);
        first.run(1); // written by the next early update
    }
    test::HeadlessGame second(2, {1280, 720}, data.path());
    second.start();
    EXPECT_TRUE(isOn(second, menu::Vhard::kKind));
    EXPECT_FALSE(isOn(second, menu::Easy::kKind));
    EXPECT_TRUE(isOn(second, menu::Large::kKind));
    EXPECT_FALSE(isOn(second, menu::Small::kKind));
    EXPECT_TRUE(isOn(second, menu::Sound_on::kKind));
    EXPECT_TRUE(isOn(second, menu::Object_Colour::kKind));
    // Sound, channel and colour are there right after start(), since they are read from keys of
    // their own. The asteroid numbers are set by the boxes and need a frame.
    EXPECT_EQ(second.g().sound, 1);
    EXPECT_EQ(second.g().gred_idx, 17);
    EXPECT_EQ(second.g().c_objects, platform::makeColour(1, 2, 3));
    second.run(1);
    // Depends on two boxes: with Vhard on, the tests expect 100 asteroids beside Small but 30
    // beside Large, so both must have come back.
    EXPECT_EQ(second.g().num_asteroids, 30);
    EXPECT_EQ(second.g().max_asteroids, 8000);
    EXPECT_EQ(second.g().obj_colour, 1);
}

// "aim" came after the other keys: a file written before it reads as off,
// and a tap on "AIM" turns the preview on, in the file and in the game.
TEST(SettingsFile, AnOlderFileWithoutAimReadsAsOff) {
    test::HeadlessGame h;
    menu_test::writeSettings(h, "[config]\neasy=0\nhard=1\nsmall=1\nblack_bkg=1\n");
    h.start();
    h.run(1);
    EXPECT_FALSE(isOn(h, menu::AIM::kKind));
    EXPECT_EQ(h.g().aim_preview, 0);
    // The first frame has added the missing key, written as off.
    EXPECT_EQ(configSection(readSettings(h)).at("aim"), "0");
    menu_test::tapBox(h, menu::AIM::kKind);
    EXPECT_TRUE(isOn(h, menu::AIM::kKind));
    EXPECT_EQ(h.g().aim_preview, 1);
    h.run(1);
    EXPECT_EQ(configSection(readSettings(h)).at("aim"), "1");
    // Entering the menu again sets the globals up anew; the box restores it.
    h.game.goTo(core::SceneId::MainMenu);
    h.run(2);
    EXPECT_EQ(h.g().aim_preview, 1);
}

// Two games show their menus on one data folder: a change in either is taken
// by the other, and then neither writes the file again.
TEST(SettingsFile, TwoMenusOnOneFolderTakeEachOthersChangesAndSettle) {
    // Made before the two games, and so removed only after both are gone. Each game has its own
    // input and globals; the folder is all they share.
    test::TempDir data;
    const std::filesystem::path file = data.path() / "GameSettings.ini";
    test::HeadlessGame a(1, {1280, 720}, data.path());
    test::HeadlessGame b(2, {1280, 720}, data.path());
    a.start();
    b.start();
    // Every write renames a new file into place: a new inode.
    struct stat seen {};
    long writes = 0;
    // Runs the menus in turn and looks at the file once per round, so a round adds at most one
    // write. As "seen" starts out zeroed, the first appearance of the file counts as a write.
    // Menus that kept undoing each other would add about one per round, far more than 2 in 30
    // rounds.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            a.run(1);
            b.run(1);
            struct stat now {};
            ::stat(file.c_str(), &now);
            if (now.st_ino != seen.st_ino) ++writes;
            seen = now;
        }
    };
    frames(3);
    EXPECT_LE(writes, 2);

    struct Step {
        test::HeadlessGame& who;
        core::Kind box;
        const char* key;
        const char* value;
    };
    // The third step works only if the second got through: a tap toggles the box, so "a" can write
    // 0 only when it has already taken over the sound that "b" turned on.
    const Step steps[] = {{a, menu::Hard::kKind, "hard", "1"},
                          {b, menu::Sound_on::kKind, "sound_enable", "1"},
                          {a, menu::Sound_on::kKind, "sound_enable", "0"},
                          {b, menu::Large::kKind, "large", "1"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        menu_test::tapBox(step.who, step.box);
        // The tap ran frames of one game only, and "seen" still holds the file from before it. A
        // write made during the tap is therefore counted in the first round below.
        writes = 0;
        frames(30);
        EXPECT_LE(writes, 2) << "the two menus rewrite the file in turn";
        EXPECT_EQ(configSection(readSettings(a)).at(step.key), step.value);
        // Comparing the two menus is not enough, as they could agree on the wrong state; the next
        // line ties them to the expected value.
        EXPECT_EQ(isOn(a, step.box), isOn(b, step.box));
        EXPECT_EQ(isOn(a, step.box), std::string_view(step.value) == "1");
    }
    // The first step's choice must have outlasted the later writes from both sides, including the
    // change to Easy that tapping Hard brought about in the other menu.
    EXPECT_TRUE(isOn(b, menu::Hard::kKind));
    EXPECT_FALSE(isOn(b, menu::Easy::kKind));
    EXPECT_EQ(b.g().num_asteroids, a.g().num_asteroids);
}

TEST(SettingsFile, ReturningToTheMenuReadsTheFileAgain) {
    test::HeadlessGame h;
    h.start();
    menu_test::tapBox(h, menu::Hard::kKind);
    // No frame runs between the tap and this call, unlike in the other tests, so the choice has to
    // survive without the extra frame they allow for saving it.
    h.game.goTo(core::SceneId::MainMenu); // as the manual's back button does
    h.run(1);
    EXPECT_TRUE(isOn(h, menu::Hard::kKind));
    EXPECT_FALSE(isOn(h, menu::Easy::kKind));
}

} // namespace

namespace {

// A phone without the vibration box.
class IosSystem final : public platform::System {
public:
    // The same size as the design, so only the platform differs from the other tests.
    platform::DisplaySize displaySize() const override { return {1280, 720}; }
    bool isIOS() const override { return true; }
    void openUrl(const std::string&) override {}
};

TEST(SettingsFile, OnIosVibrateEnableIsNeitherReadNorWritten) {
    test::TempDir data;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the game starts.
    std::ofstream(data.path() / "GameSettings.ini") << "[config]\nvibrate=1\n";
    IosSystem system;
    test::DrivenInput input;
    // Input and system are handed over by address, so they are declared first and destroyed after
    // the game that uses them.
    assembly::HeadlessGame headless({.dataDir = data.path(), .assetsDir = WHIRLIGO_ASSETS_DIR},
                                    {.input = &input, .system = &system});
    core::Game& game = headless.game;
    game.start();
    EXPECT_EQ(menu::findBox(game.world(), menu::Vibrate::kKind), nullptr);
    // The global is still read from its own key "vibrate", although there is no box to change it.
    EXPECT_EQ(game.globals().vibrate, 1);
    game.runFrame();
    std::ifstream in(data.path() / "GameSettings.ini");
    std::stringstream text;
    text << in.rdbuf();
    const auto keys = configSection(text.str());
    // The usual 23 keys less "vibrate_enable", the state of the box that is not there.
    EXPECT_EQ(keys.size(), 22u);
    EXPECT_FALSE(keys.contains("vibrate_enable"));
    EXPECT_DOUBLE_EQ(std::stod(keys.at("vibrate")), 1);
}

} // namespace

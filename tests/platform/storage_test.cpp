// Files the game keeps: atomic writes, the settings INI file, the high-score
// table, the manual's lines and where the data folder is.

#include "platform/storage.h"
#include "tests/platform/storage_fixture.h"

#include <cstdlib>

namespace {

using namespace storage_test;
using platform::HighScoreRow;
using platform::HighScoreTable;
using platform::IniFile;

// ---------------------------------------------------------------------------
// writeFileAtomically

TEST_F(Storage, AtomicWriteReplacesTheWholeFile) {
    const fs::path file = dir / "a.txt";
    // The old text is longer on purpose: writing over it without truncating would leave its tail
    // behind the new text.
    put(file, "an older and much longer content than the new one\n");
    ASSERT_TRUE(platform::writeFileAtomically(file, "new\n"));
    EXPECT_EQ(get(file), "new\n");
    // Empty text is valid content. It must leave a file of zero bytes rather than fail or remove
    // the file.
    ASSERT_TRUE(platform::writeFileAtomically(file, ""));
    EXPECT_EQ(get(file), "");
    EXPECT_EQ(entries(), std::vector<std::string>{"a.txt"});
}

TEST_F(Storage, AtomicWriteThatCannotLandLeavesWhatWasThere) {
    // Both fail for root too, which ignores permission bits.
    struct Case {
        const char* what;
        fs::path target;
    };
    const fs::path folder = dir / "folder";
    fs::create_directories(folder);
    // With a file inside, the folder cannot be replaced by a rename or by removing an empty
    // folder, so the write has no way to succeed.
    put(folder / "inside.txt", "kept");
    put(dir / "plain", "kept too");
    const Case cases[] = {
        {"target is a folder with files in it", folder},
        {"parent is a file", dir / "plain" / "a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first target fails because a file cannot take the place of a folder, the second
        // because "plain" is a file and no path can go through it.
        EXPECT_FALSE(platform::writeFileAtomically(c.target, "new"));
    }
    EXPECT_EQ(get(folder / "inside.txt"), "kept");
    EXPECT_EQ(get(dir / "plain"), "kept too");
    // entries() lists the top level, where a temporary made beside "folder" would show up.
    EXPECT_EQ(entries(), (std::vector<std::string>{"folder", "plain"}));
}

TEST_F(Storage, AtomicWriteCutShortLeavesTheOldFileWhole) {
    const fs::path file = dir / "scores.json";
    put(file, "the old content");
    // Starts as true so that the check below passes only if the call itself reported failure.
    bool written = true;
    {
        // The write asks for 65536 bytes but may go no further than 1024, so it fails partway. The
        // block is kept short because the limit applies to files written by the whole process, not
        // just this one.
        FileSizeLimit limit(1024);
        written = platform::writeFileAtomically(file, std::string(64 * 1024, 'x'));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(get(file), "the old content");
    // The partly written temporary has to be gone as well, not just kept away from the real name.
    EXPECT_EQ(entries(), std::vector<std::string>{"scores.json"});
}

// ---------------------------------------------------------------------------
// IniFile

TEST_F(Storage, IniNumbersReadBackExactly) {
    // The list covers both ends of the range, the largest double and the smallest above zero, and
    // fractions such as 1.0 / 3, which six printed digits would bring back as 0.333333.
    const double values[] = {0, 1, -1, 0.1, 1.0 / 3, 1e20, -2.5e-7, 15790320, 16776960,
                             1.7976931348623157e308, 5e-324};
    const fs::path file = dir / "GameSettings.ini";
    {
        IniFile ini(file);
        ini.open();
        for (std::size_t i = 0; i < std::size(values); ++i) ini.writeReal("config", "v" + std::to_string(i), values[i]);
        ASSERT_TRUE(ini.close());
    }
    // A second object has nothing in memory, so what it returns has been through the text of the
    // file.
    IniFile again(file);
    again.open();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(values[i]);
        // The default 12345 is not among the values, so a key that was lost or could not be parsed
        // shows as a mismatch.
        EXPECT_EQ(again.readReal("config", "v" + std::to_string(i), 12345), values[i]);
    }
    // Colours are whole numbers and stay readable as such.
    const std::string text = get(file);
    // Keys are numbered by position, so v7 is 15790320. The newlines on both sides pin the whole
    // line: neither 1.579032e+07 nor 15790320.0 would match.
    EXPECT_NE(text.find("\nv7=15790320\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nv8=16776960\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nv1=1\n"), std::string::npos) << text;
}

TEST_F(Storage, IniTextsReadBackBesideNumbersAndOnOneLine) {
    const fs::path file = dir / "GameSettings.ini";
    {
        IniFile ini(file);
        ini.open();
        ini.writeReal("config", "easy", 1);
        // The value contains "=" and "#", so a line must be split at its first "=" only, and "#"
        // must not start a comment.
        ini.writeText("config", "privacy_url", "https://example.org/a?b=1&c=2#top");
        // Written as it stands, the newline would end the value and make "evil=1" a line of its
        // own, read back as a setting. Dropping the line breaks joins the parts into "lineevil=1".
        ini.writeText("config", "sneaky", "line\nevil=1\r\n");
        ASSERT_TRUE(ini.close());
    }
    IniFile again(file);
    again.open();
    EXPECT_EQ(again.readText("config", "privacy_url", "none"), "https://example.org/a?b=1&c=2#top");
    EXPECT_EQ(again.readText("config", "sneaky", "none"), "lineevil=1"); // no key of its own
    EXPECT_EQ(again.readReal("config", "evil", -1), -1);
    EXPECT_EQ(again.readReal("config", "easy", -1), 1);
    EXPECT_EQ(again.readText("config", "missing", "fallback"), "fallback");
    // The key exists, but in another section; a lookup must match both names.
    EXPECT_EQ(again.readText("other", "privacy_url", "fallback"), "fallback");
    // A hand-edited value loses only its surrounding blanks.
    put(file, "[config]\nprivacy_url =   https://example.org/p  \n");
    // The same object is opened again, so this also checks that open() takes in a file changed
    // behind its back.
    again.open();
    EXPECT_EQ(again.readText("config", "privacy_url", "none"), "https://example.org/p");
}

TEST_F(Storage, IniMissingFileGivesDefaultsAndIsNotCreated) {
    IniFile ini(dir / "GameSettings.ini");
    ini.open();
    // Asking for a missing value returns the default without storing it; otherwise the close()
    // below would have something to save.
    EXPECT_EQ(ini.readReal("config", "volume", 0.75), 0.75);
    EXPECT_EQ(ini.readReal("", "anything", -3), -3);
    // Having nothing to save counts as success, so true does not mean that a file exists.
    EXPECT_TRUE(ini.close());
    EXPECT_FALSE(fs::exists(dir / "GameSettings.ini"));
}

TEST_F(Storage, IniValueThatIsNotANumberGivesTheDefaultForThatKeyOnly) {
    struct Case {
        const char* text;
        std::optional<double> read; // nothing: the default
    };
    // A number may have blanks around it, a leading plus, or a comment after ";". Otherwise the
    // whole value must be one finite number: "1.5x" and "1 2" leave a rest, and "1e999" is too
    // large for a double.
    const Case cases[] = {
        {"12", 12},         {" 7.5 ", 7.5},        {"-3", -3},          {"+2", 2},
        {"1e3", 1000},      {"0.25 ; quieter", 0.25},
        {"abc", {}},        {"1.5x", {}},          {"", {}},            {"1 2", {}},
        {"nan", {}},        {"inf", {}},           {"-inf", {}},        {"1e999", {}},
        {"+-1", {}},        {"0,5", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The tested value sits between two good keys, so a parser that gave up at a bad value
        // would lose "after".
        put(dir / "GameSettings.ini", std::string("[config]\nbefore=1\nvalue=") + c.text + "\nafter=2\n");
        IniFile ini(dir / "GameSettings.ini");
        ini.open();
        // -99 is not among the numbers in the table, so it can only be the default: "12" must give
        // 12, while "abc" must give -99.
        EXPECT_EQ(ini.readReal("config", "value", -99), c.read.value_or(-99));
        EXPECT_EQ(ini.readReal("config", "before", -99), 1);
        EXPECT_EQ(ini.readReal("config", "after", -99), 2);
    }
}

TEST_F(Storage, IniMalformedLineIsReportedOnceAndTheRestIsKept) {
    const fs::path file = dir / "GameSettings.ini";
    // The lines end in CRLF, so a carriage return left on a value would upset the numbers. The bad
    // line is the third, with a good key after it in the same section.
    put(file, "[config]\r\nsmall=12\r\nthis line has no value\r\nlarge=40\r\n[audio]\r\nvolume=0.5\r\n");
    IniFile ini(file);
    testing::internal::CaptureStderr();
    ini.open();
    const std::string first = testing::internal::GetCapturedStderr();
    // Lines are numbered from 1 and section headers count, which makes the bad line number 3.
    EXPECT_NE(first.find(file.string() + ":3:"), std::string::npos) << first;
    EXPECT_EQ(ini.readReal("config", "small", 0), 12);
    EXPECT_EQ(ini.readReal("config", "large", 0), 40);
    EXPECT_EQ(ini.readReal("audio", "volume", 0), 0.5);

    // The game opens the file every time it touches a setting.
    testing::internal::CaptureStderr();
    // The file has not changed since the first open(), so the same complaint must not come again.
    ini.open();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Saving drops the bad line; what it held falls back to the default.
    ASSERT_TRUE(ini.close());
    // No value was set, yet the file is rewritten, because the text made from memory differs from
    // that on disk: the bad line is gone and CRLF has become a plain newline.
    EXPECT_EQ(get(file), "[config]\nsmall=12\nlarge=40\n[audio]\nvolume=0.5\n");
}

TEST_F(Storage, IniIsWrittenOnlyWhenItsContentChanges) {
    const fs::path file = dir / "GameSettings.ini";
    IniFile ini(file);
    ini.open();
    ini.writeReal("config", "music", 0.5);
    ini.writeReal("config", "colour", 16776960);
    ASSERT_TRUE(ini.close());
    const std::string saved = get(file);
    // age() returns the time as read back from the file, since a file system may round what it is
    // given; comparing with the requested time could fail without any rewrite.
    const auto old = age(file);
    const ino_t before = inode(file);

    // The menu saves every frame with the same values.
    for (int frame = 0; frame < 3; ++frame) {
        // The whole cycle of opening, setting and closing is repeated, since setting a value equal
        // to the old one must not count as a change.
        ini.open();
        ini.writeReal("config", "music", 0.5);
        ini.writeReal("config", "colour", 16776960);
        ASSERT_TRUE(ini.close());
    }
    // Time and inode cover two ways of writing: an overwrite in place would change the time, and a
    // replacement by rename the inode.
    EXPECT_EQ(fs::last_write_time(file), old);
    EXPECT_EQ(inode(file), before);
    EXPECT_EQ(get(file), saved);

    ini.open();
    ini.writeReal("config", "music", 0.25);
    ASSERT_TRUE(ini.close());
    EXPECT_NE(fs::last_write_time(file), old);
    // The changed key keeps its place ahead of "colour", and the untouched key is carried over.
    EXPECT_EQ(get(file), "[config]\nmusic=0.25\ncolour=16776960\n");
}

TEST_F(Storage, IniSeesHandEditsMadeSinceItLastSaved) {
    const fs::path file = dir / "GameSettings.ini";
    IniFile ini(file);
    ini.open();
    ini.writeReal("config", "music", 0.5);
    ASSERT_TRUE(ini.close());

    // The edit changes a key the game has set and adds one it has not, so both reading and later
    // keeping them are tested.
    put(file, "[config]\nmusic=0.9\nmine=3\n");
    ini.open();
    EXPECT_EQ(ini.readReal("config", "music", 0), 0.9);
    EXPECT_EQ(ini.readReal("config", "mine", 0), 3);

    // Writing back the value the game last saved is a change again.
    ini.writeReal("config", "music", 0.5);
    ASSERT_TRUE(ini.close());
    // A save has to be judged against what the disk holds, 0.9, not against the 0.5 last saved, or
    // it would be skipped here. The player's own key "mine" survives it.
    EXPECT_EQ(get(file), "[config]\nmusic=0.5\nmine=3\n");

    fs::remove(file);
    ini.open();
    // With the file gone, open() must forget the old values too, so the default comes back rather
    // than the 0.5 still known a moment ago.
    EXPECT_EQ(ini.readReal("config", "music", -1), -1);
}

TEST_F(Storage, IniKeepsSectionsAndKeysInTheOrderFirstWritten) {
    const fs::path file = dir / "GameSettings.ini";
    IniFile ini(file);
    ini.open();
    // The names are out of alphabetical order and the sections are interleaved, so neither sorting
    // nor grouping by time of writing would give the expected text.
    ini.writeReal("zeta", "zoom", 1);
    ini.writeReal("zeta", "alpha", 2);
    ini.writeReal("alpha", "m", 3);
    ini.writeReal("zeta", "middle", 4);
    ini.writeReal("zeta", "zoom", 5); // rewriting keeps its place
    ASSERT_TRUE(ini.close());
    const std::string expected = "[zeta]\nzoom=5\nalpha=2\nmiddle=4\n[alpha]\nm=3\n";
    EXPECT_EQ(get(file), expected);

    // Read back and saved again, the order survives the round trip.
    IniFile again(file);
    again.open();
    // The new key goes to the end of its section. As "alpha" is also the last section, the
    // expected text is simply the old one with a line added.
    again.writeReal("alpha", "n", 6);
    ASSERT_TRUE(again.close());
    EXPECT_EQ(get(file), expected + "n=6\n");
}

TEST_F(Storage, IniFailedSaveKeepsTheValuesAndIsReportedOncePerStreak) {
    // No folder to save in: the save fails even for root.
    const fs::path folder = dir / "not yet";
    const fs::path file = folder / "GameSettings.ini";
    IniFile ini(file);

    // Stands for a frame of the menu. It holds ini by reference, so whether a failure was already
    // reported carries over from call to call.
    auto frame = [&](double volume) {
        ini.open();
        ini.writeReal("audio", "volume", volume);
        return ini.close();
    };
    testing::internal::CaptureStderr();
    EXPECT_FALSE(frame(0.3));
    // The save failed, so the value can come only from memory: the session goes on with what the
    // player chose.
    EXPECT_EQ(ini.readReal("audio", "volume", -1), 0.3);
    EXPECT_FALSE(frame(0.4));
    EXPECT_FALSE(frame(0.5));
    const std::string streak = testing::internal::GetCapturedStderr();
    // Counts the messages rather than looking for one, since a repeated message is the fault being
    // tested for.
    const auto saves = [](const std::string& text) {
        std::size_t count = 0;
        for (auto at = text.find("cannot save"); at != std::string::npos; at = text.find("cannot save", at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(saves(streak), 1u) << streak;
    EXPECT_NE(streak.find(file.string()), std::string::npos) << streak;

    // Once the folder exists the next save succeeds without a new IniFile, and that success ends
    // the streak.
    fs::create_directories(folder);
    EXPECT_TRUE(frame(0.6));
    EXPECT_EQ(get(file), "[audio]\nvolume=0.6\n");

    // A new streak is worth a new message.
    fs::remove_all(folder);
    // The earlier capture has ended, so this one holds the second streak alone: two failed frames
    // again, and one message again.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(frame(0.7));
    EXPECT_FALSE(frame(0.8));
    EXPECT_EQ(saves(testing::internal::GetCapturedStderr()), 1u);
}

// ---------------------------------------------------------------------------
// HighScoreTable

std::vector<std::string> names(const HighScoreTable& table) {
    // Keeps the order of rows(), so comparing the result checks the ranking as well as the names.
    std::vector<std::string> out;
    for (const HighScoreRow& row : table.rows()) out.push_back(row.name);
    return out;
}

TEST_F(Storage, HighScoresKeepTheBestTenHighestFirst) {
    HighScoreTable table(dir / "highscores.json");
    table.load();
    // Twelve scores go into a table of ten, in no order. 50 occurs three times, for a, d and g, to
    // show how ties are settled.
    const std::pair<const char*, double> added[] = {
        {"a", 50}, {"b", 10}, {"c", 70}, {"d", 50}, {"e", 5},  {"f", 90},
        {"g", 50}, {"h", 1},  {"i", 30}, {"j", 20}, {"k", 60}, {"l", 3},
    };
    // Going by score the result is 90, 70, 60, 50, 50, 50, 30, 20, 10, 5, which leaves out the 3
    // of "l" and the 1 of "h".
    for (const auto& [name, score] : added) table.add(name, score);
    // Equal scores stay in the order they were set; the two lowest fell off.
    EXPECT_EQ(names(table), (std::vector<std::string>{"f", "c", "k", "a", "d", "g", "i", "j", "b", "e"}));

    // The table is full and its lowest score is 5, so a 4 must change nothing.
    table.add("too low", 4);
    table.add("tied last", 5); // the earlier 5 keeps its place, so this one is out
    EXPECT_EQ(table.rows().back().name, "e");
    table.add("top", 1000);
    EXPECT_EQ(names(table).front(), "top");
    EXPECT_EQ(table.rows().size(), HighScoreTable::kSize);
    // The 1000 pushed out "e" with its 5, so the lowest row is now "b" with 10.
    EXPECT_EQ(table.rows().back().name, "b");
}

TEST_F(Storage, HighScoresPersistAcrossRunsWithAnyName) {
    const fs::path file = dir / "highscores.json";
    // Quotes, a backslash and a line break need escaping in JSON, and the star is beyond ASCII. An
    // empty name and a negative score are valid entries too.
    const std::vector<std::pair<std::string, double>> added = {
        {"Zoë \"Ace\" \\ 星", 1234.5}, {"", 0.1}, {"line\nbreak", -2}, {"ordinary", 99}};
    {
        HighScoreTable table(file);
        table.load();
        for (const auto& [name, score] : added) table.add(name, score);
    }
    HighScoreTable again(file);
    again.load();
    // The rows come back by score, 1234.5, 99, 0.1 and -2, not in the order they were added.
    ASSERT_EQ(again.rows().size(), 4u);
    EXPECT_EQ(again.rows()[0].name, "Zoë \"Ace\" \\ 星");
    EXPECT_EQ(again.rows()[0].score, 1234.5);
    EXPECT_EQ(again.rows()[1].name, "ordinary");
    EXPECT_EQ(again.rows()[2].name, "");
    EXPECT_EQ(again.rows()[2].score, 0.1);
    EXPECT_EQ(again.rows()[3].name, "line\nbreak");
    EXPECT_EQ(again.rows()[3].score, -2);
}

// A damaged file gives what it still holds, and is kept beside the new one
// when the next score is saved.
TEST_F(Storage, HighScoresFromADamagedFileKeepEverySoundEntryAndTheFileBeside) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> rescued;
    };
    // The rescued names are listed by score, so "C" with 70 comes before "A" with 50. 1e400 does
    // not fit a double and costs only its own entry, while the byte FF in a name is replaced by
    // U+FFFD and the entry kept.
    const Case cases[] = {
        {"cut short", R"({"scores": [{"name": "a", "score": 1}, {"name": "b", "sc)", {"a"}},
        {"not json at all", "not json at all", {}},
        {"no \"scores\"", R"([{"name": "a", "score": 1}])", {}},
        {"scores not a list", R"({"scores": {"name": "a"}})", {}},
        {"empty", "", {}},
        {"a score beyond double", R"({"scores":[{"name":"A","score":50},{"name":"B","score":1e400}]})", {"A"}},
        {"a name that is not UTF-8", "{\"scores\":[{\"name\":\"A\",\"score\":50},{\"name\":\"B\xff\",\"score\":60}]}",
         {"B\xEF\xBF\xBD", "A"}},
        {"a comma missing", R"({"scores":[{"name":"A","score":50} {"name":"C","score":70}]})", {"C", "A"}},
        {"a stray bracket", R"({"scores":[{"name":"A","score":50}},{"name":"C","score":70}]})", {"C", "A"}},
    };
    const fs::path file = dir / "highscores.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left, including its .damaged-1, so that numbering starts
        // again at 1. entries() returns a finished list, so removing files while going through it
        // is fine.
        for (const auto& name : entries()) fs::remove(dir / name);
        put(file, c.text);
        HighScoreTable table(file);
        testing::internal::CaptureStderr();
        table.load();
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(names(table), c.rescued);
        // An empty file is reported as damaged as well, unlike a missing one, which is an ordinary
        // first start.
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_EQ(get(file), c.text); // loading never writes

        testing::internal::CaptureStderr();
        table.add("new", 7);
        table.add("newer", 8); // the backup is made once
        // The text is dropped here, but the capture must still be ended before the next one can
        // begin.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(get(dir / "highscores.json.damaged-1"), c.text);
        // The listing is exact, so a second backup made by the second add() would show up as
        // .damaged-2.
        EXPECT_EQ(entries(), (std::vector<std::string>{"highscores.json", "highscores.json.damaged-1",
                                                       "highscores.json.lock"}));
        HighScoreTable again(file);
        testing::internal::CaptureStderr();
        again.load();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), ""); // whole now
        std::vector<std::string> expected = c.rescued;
        // The new scores are 8 and 7. They rank below the rescued scores of 50 and more but above
        // the 1 of "a", so they go in before "a" if it is there and at the end if not. For the
        // file cut short that gives newer, new, a.
        expected.insert(std::find_if(expected.begin(), expected.end(),
                                     [](const std::string& n) { return n == "a"; }),
                        {"newer", "new"});
        EXPECT_EQ(names(again), expected);
    }
}

TEST_F(Storage, HighScoresKeepEveryDamagedFileUnderItsOwnName) {
    const fs::path file = dir / "highscores.json";
    for (int n = 1; n <= 3; ++n) {
        // Each round puts a new unreadable text over the good table that the previous round saved,
        // so there is something to set aside three times.
        put(file, "damaged " + std::to_string(n));
        // A new object per round knows nothing of earlier backups, so the next free number has to
        // be found from the files on disk.
        HighScoreTable table(file);
        testing::internal::CaptureStderr();
        table.load();
        table.add("x", n);
        testing::internal::GetCapturedStderr();
    }
    // The first backup is checked after the later ones were made: a taken number must be passed
    // over, never written again.
    EXPECT_EQ(get(dir / "highscores.json.damaged-1"), "damaged 1");
    EXPECT_EQ(get(dir / "highscores.json.damaged-2"), "damaged 2");
    EXPECT_EQ(get(dir / "highscores.json.damaged-3"), "damaged 3");
}

TEST_F(Storage, HighScoresSkipBadEntriesAndKeepTheBestTenOfTheFile) {
    const fs::path file = dir / "highscores.json";
    // Five entries are unusable: one without a score, one without a name, one whose name is a
    // number, one whose score is text, and a bare 17. The good entries after them must still be
    // read.
    std::string text = R"({"scores": [{"name": "no score"}, {"score": 5}, {"name": 3, "score": 4},
        {"name": "text score", "score": "9"}, 17, )";
    // i % 6 gives five entries for each score from 0 to 5. Score 5, for example, goes to p5, p11,
    // p17, p23 and p29.
    for (int i = 1; i <= 30; ++i)
        text += R"({"name": "p)" + std::to_string(i) + R"(", "score": )" + std::to_string(i % 6) + "},";
    // 4.5 comes last in the file but ranks sixth, after the five 5s. That leaves four places for
    // the five 4s, so p28 drops out.
    text += R"({"name": "last", "score": 4.5}]})";
    put(file, text);

    HighScoreTable table(file);
    testing::internal::CaptureStderr();
    table.load();
    testing::internal::GetCapturedStderr();
    // Scores 1..5,0 five times over, then 4.5: equal scores keep the file's order.
    EXPECT_EQ(names(table), (std::vector<std::string>{"p5", "p11", "p17", "p23", "p29", "last", "p4", "p10", "p16",
                                                      "p22"}));
    EXPECT_EQ(get(file), text); // loading never writes
}

TEST_F(Storage, HighScoresFromNoFileAreEmptyAndCreateNothing) {
    HighScoreTable table(dir / "highscores.json");
    testing::internal::CaptureStderr();
    table.load();
    // Having no file is normal on a first start, so nothing is reported, unlike for a damaged one.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(table.rows().empty());
    // Loading must not even leave a lock file behind.
    EXPECT_TRUE(entries().empty());
}

// ---------------------------------------------------------------------------
// readTextLines

TEST_F(Storage, TextLinesOfAnyLineEnding) {
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> lines;
    };
    // A final line ending does not start another line, but an empty line in the middle counts. A
    // carriage return is dropped only just before a newline, and the byte-order mark must not end
    // up in the title.
    const Case cases[] = {
        {"unix", "one\ntwo\n\nfour\n", {"one", "two", "", "four"}},
        {"windows", "one\r\ntwo\r\n\r\nfour\r\n", {"one", "two", "", "four"}},
        {"no last newline", "one\ntwo", {"one", "two"}},
        {"empty", "", {}},
        {"byte-order mark", "\xEF\xBB\xBFtitle\r\nbody", {"title", "body"}},
        {"carriage return inside a line", "a\rb\n", {"a\rb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(dir / "manual.txt", c.content);
        const auto lines = platform::readTextLines(dir / "manual.txt");
        // This has to stop the test on failure, as the next line reads the value. For an empty
        // file there is a value, a list with no lines, which differs from having no value at all.
        ASSERT_TRUE(lines.has_value());
        EXPECT_EQ(*lines, c.lines);
    }
}

TEST_F(Storage, TextLinesOfNothingReadable) {
    EXPECT_FALSE(platform::readTextLines(dir / "missing.txt").has_value());
    // On Linux a folder can be opened for reading and fails only when read, so checking that the
    // open succeeded would not be enough.
    EXPECT_FALSE(platform::readTextLines(dir).has_value());
}

// ---------------------------------------------------------------------------
// dataDirectory

TEST_F(Storage, DataFolderGivenByNameIsCreated) {
    // Two missing levels, so the parent folder has to be created as well.
    const fs::path wanted = dir / "deep" / "er";
    const fs::path elsewhere = dir / "system";
    EXPECT_EQ(platform::prepareDataFolder(wanted, elsewhere), wanted);
    EXPECT_TRUE(fs::is_directory(wanted));
    // When a folder is given by name, the system's one must not be created as a side effect.
    EXPECT_FALSE(fs::exists(elsewhere));
    EXPECT_EQ(platform::prepareDataFolder(wanted, std::nullopt), wanted); // already there

    // One that cannot be made is still the one used; saves will report it.
    put(dir / "file", "x");
    testing::internal::CaptureStderr();
    // "file" is a plain file, so nothing can be created below it. The path is returned all the
    // same, with no quiet move to another folder where the player would not look.
    EXPECT_EQ(platform::prepareDataFolder(dir / "file" / "sub", std::nullopt), dir / "file" / "sub");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("file"), std::string::npos);
}

// Sets an environment variable for one test.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive the object, as a string
    // literal does. The value is copied by setenv.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old text is copied before setenv runs, because the pointer from getenv may no longer
        // be valid afterwards.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // A variable that was not set is removed again rather than left empty, since code that
        // reads it can tell the two apart.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty means the variable did not exist before.
    std::optional<std::string> old_;
};

TEST_F(Storage, DataFolderDefaultsToTheSystemsThenTheXdgFolder) {
    // Points the XDG folder into the test's own folder, so the fallback does not create anything
    // in the home of whoever runs the tests.
    ScopedEnv xdg("XDG_DATA_HOME", (dir / "xdg").string());
    // Both the system folder and the XDG one could be used here; the system's comes first.
    EXPECT_EQ(platform::prepareDataFolder(std::nullopt, dir / "system"), dir / "system");
    EXPECT_TRUE(fs::is_directory(dir / "system"));

    const fs::path folder = platform::prepareDataFolder(std::nullopt, std::nullopt);
    // The game's own name is added below XDG_DATA_HOME, which other programs share, whereas a
    // system folder is used as given.
    EXPECT_EQ(folder, dir / "xdg" / "whirligo");
    EXPECT_TRUE(fs::is_directory(folder));

    // A system folder that cannot be made gives way to the XDG one.
    put(dir / "file", "x");
    testing::internal::CaptureStderr();
    // This is where a system folder differs from one given by name: when it cannot be created, the
    // next choice is taken instead of returning it anyway.
    EXPECT_EQ(platform::prepareDataFolder(std::nullopt, dir / "file" / "sub"), folder);
    testing::internal::GetCapturedStderr();
}

TEST_F(Storage, XdgDataFolderFollowsTheRule) {
    {
        // The block puts the variable back before the second half sets it again. An absolute path
        // is taken as it is, with the game's folder added.
        ScopedEnv xdg("XDG_DATA_HOME", "/data/home");
        EXPECT_EQ(platform::xdgDataFolder(), fs::path("/data/home/whirligo"));
    }
    ScopedEnv home("HOME", "/home/player");
    // The XDG rules say a relative path must be ignored, so the result falls back to .local/share
    // below HOME, which is set above to make the expected path the same on any machine.
    ScopedEnv relative("XDG_DATA_HOME", "relative/not/taken");
    EXPECT_EQ(platform::xdgDataFolder(), fs::path("/home/player/.local/share/whirligo"));
}

} // namespace

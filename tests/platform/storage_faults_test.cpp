// The files the game keeps under faults: no right to read or write them, a
// FIFO or a folder in a file's place, a writer killed mid-save. Nothing
// blocks, nothing of the player's is lost, and what cannot be done is said
// once.

#include "platform/storage.h"
#include "tests/platform/storage_fixture.h"

#include <iostream>
#include <random>

#include <signal.h>
#include <sys/wait.h>

namespace {

using namespace storage_test;
using platform::HighScoreTable;
using platform::IniFile;

// The search resumes one character after each match, so overlapping matches count too: "aa" in
// "aaa" gives 2. The tests use the exact count to tell a message said once from one repeated in
// each frame.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// One frame of the menu: read, set a value, save.
bool menuFrame(IniFile& ini, double volume) {
    // The order matters: open() takes in what is on disk, so a value written before it could be
    // overwritten by the old one. The result is that of close(), so false means the frame was not
    // saved.
    ini.open();
    ini.writeReal("config", "volume", volume);
    return ini.close();
}

// ---------------------------------------------------------------------------
// The settings file

TEST_F(Storage, ASettingsFileThatCannotBeReadIsNeverReplaced) {
    const fs::path file = dir / "GameSettings.ini";
    const std::string theirs = "[config]\nvolume=0.9\n";
    put(file, theirs);
    fs::permissions(file, fs::perms::none);
    // Replacing a file by renaming a new one over it gives the path another inode, so an equal
    // number later shows the same file is still there. Asking for it needs no right to read the
    // file.
    const ino_t before = inode(file);
    {
        // The guard lives in this inner block, so a process running as root has its rights back
        // for the check after it. Its destructor also runs when the test is skipped from inside.
        const PermissionsApply permissions;
        SKIP_UNLESS_PERMISSIONS_APPLY(permissions);
        IniFile ini(file);
        // One capture spans all five frames, because the count below has to see whether later
        // frames repeat the message.
        testing::internal::CaptureStderr();
        for (int frame = 0; frame < 5; ++frame) {
            EXPECT_FALSE(menuFrame(ini, 0.1 * frame));
            // Read after a failed close() and with no open() between, so the value comes from
            // memory. Both sides use the same expression, so comparing doubles exactly is sound,
            // and the default of -1 would show a lost value.
            EXPECT_EQ(ini.readReal("config", "volume", -1), 0.1 * frame); // the session's value is kept
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count(said, "cannot read " + file.string()), 1u) << said;
        EXPECT_NE(said.find("leaving the file as it is"), std::string::npos) << said;
        EXPECT_EQ(inode(file), before);
        // The mode must still be 0: getting past the fault by changing the player's permissions
        // would count as touching the file.
        EXPECT_EQ(mode(file), 0u);

        // Once it is gone, nothing of the player's is lost by writing.
        fs::remove(file);
        // The same object that refused five times must now save, so the refusal may not outlast
        // its cause.
        EXPECT_TRUE(menuFrame(ini, 0.5));
        EXPECT_EQ(get(file), "[config]\nvolume=0.5\n");
        // The new file must not take over the mode 0 of the one it follows. Only the owner's bits
        // are compared, since the umask decides the others.
        EXPECT_EQ(mode(file) & 0600, 0600u);
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"GameSettings.ini"});
}

TEST_F(Storage, WhatStandsInTheSettingsFilesPlaceIsLeftAlone) {
    const Watchdog watchdog(20); // a FIFO that blocked would stop the test here
    // The lambdas capture nothing, so they convert to plain function pointers. make returns void
    // because ASSERT_EQ needs that; a failure there leaves the lambda, not the test.
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
        bool (*still)(const fs::path&);
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         [](const fs::path& p) { return fs::is_fifo(p); }},
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
         [](const fs::path& p) { return fs::is_directory(p / "inside"); }},
        {"a file too large to be settings",
         [](const fs::path& p) { std::ofstream(p) << std::string(IniFile::kMaxBytes + 1, ';'); },
         [](const fs::path& p) { return fs::file_size(p) == IniFile::kMaxBytes + 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a folder of its own, named after the case, so the count of entries at the
        // end of the loop sees nothing from the other cases.
        const fs::path file = dir / c.what / "GameSettings.ini";
        fs::create_directories(file.parent_path());
        c.make(file);
        IniFile ini(file);
        testing::internal::CaptureStderr();
        for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(menuFrame(ini, frame));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count(said, "cannot read"), 1u) << said;
        // A save held back because the file could not be read must not add a second kind of
        // message to the first.
        EXPECT_EQ(count(said, "cannot save"), 0u) << said;
        EXPECT_TRUE(c.still(file));
        // A default-constructed iterator is the end, so the distance is the number of entries. One
        // means the object itself, with no temporary beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
    }
}

TEST_F(Storage, SettingsInAReadOnlyFolderStayAsTheyWere) {
    const fs::path file = dir / "GameSettings.ini";
    put(file, "[config]\nvolume=0.9\n");
    // Without the write right no file can be created, renamed or removed in the folder, while
    // listing it and opening its files still work for the checks below. The file has to be put
    // there first, and TearDown gives the right back.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    const PermissionsApply permissions;
    SKIP_UNLESS_PERMISSIONS_APPLY(permissions);
    IniFile ini(file);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(menuFrame(ini, 0.1));
    EXPECT_FALSE(menuFrame(ini, 0.2));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(said, "cannot save " + file.string()), 1u) << said;
    // The file itself is still writable here, so an overwrite in place would have succeeded. The
    // old text shows that a save does not fall back to that.
    EXPECT_EQ(get(file), "[config]\nvolume=0.9\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"GameSettings.ini"});
}

TEST_F(Storage, ASettingsFileDeletedOrChangedOnDiskIsWrittenAtTheNextSave) {
    const fs::path file = dir / "GameSettings.ini";
    IniFile ini(file);
    ASSERT_TRUE(menuFrame(ini, 0.5));
    const std::string saved = get(file);

    // There is deliberately no open() here or before the later saves: close() itself has to notice
    // that the disk no longer holds what it saved.
    ini.writeReal("config", "volume", 0.5); // the next frame, nothing changed in memory
    fs::remove(file);
    ASSERT_TRUE(ini.close());
    EXPECT_EQ(get(file), saved);

    put(file, "[config]\nvolume=0.7\n"); // someone else's write
    // Memory still holds 0.5, as nothing has read the 0.7 from disk, so the save puts 0.5 back
    // over it.
    ini.writeReal("config", "volume", 0.5);
    ASSERT_TRUE(ini.close());
    EXPECT_EQ(get(file), saved);

    // Untouched, it is not written again.
    const ino_t before = inode(file);
    // The file now matches memory. A replacement would exist beside the old file before taking its
    // name, so it would show as a different inode.
    ASSERT_TRUE(ini.close());
    EXPECT_EQ(inode(file), before);
}

// ---------------------------------------------------------------------------
// The high-score table

TEST_F(Storage, HighScoresThatCannotBeReadAreKeptBesideTheNewTable) {
    const fs::path file = dir / "highscores.json";
    const std::string theirs = R"({"scores":[{"name":"THEIRS","score":500}]})";
    put(file, theirs);
    // Mode 0 stops reading the content but not renaming the file, which depends on the folder's
    // rights. That is why an unreadable table can still be moved aside.
    fs::permissions(file, fs::perms::none);
    {
        const PermissionsApply permissions;
        SKIP_UNLESS_PERMISSIONS_APPLY(permissions);
        HighScoreTable table(file);
        testing::internal::CaptureStderr();
        table.load();
        EXPECT_TRUE(table.rows().empty());
        table.add("NEW", 5);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("cannot read high scores"), std::string::npos) << said;
        EXPECT_NE(said.find("highscores.json.damaged-1"), std::string::npos) << said;
    }
    EXPECT_EQ(get(dir / "highscores.json.damaged-1"), theirs);
    // A fresh table knows only what is on disk, so finding "NEW" shows that add() saved without a
    // further call. The single row shows the unreadable scores were not merged in.
    HighScoreTable again(file);
    again.load();
    ASSERT_EQ(again.rows().size(), 1u);
    EXPECT_EQ(again.rows()[0].name, "NEW");
}

TEST_F(Storage, HighScoresWithAFifoOrAFolderInTheirPlace) {
    const Watchdog watchdog(20);
    // Neither is replaced nor moved, and the scores stay in memory.
    const fs::path fifoFile = dir / "fifo" / "highscores.json";
    fs::create_directories(fifoFile.parent_path());
    // Opening a FIFO to read normally waits for a writer, and none comes here, so a careless
    // load() would hang until the watchdog ends the process.
    ASSERT_EQ(::mkfifo(fifoFile.c_str(), 0600), 0);
    HighScoreTable fromFifo(fifoFile);
    testing::internal::CaptureStderr();
    fromFifo.load();
    fromFifo.add("A", 1);
    const std::string saidFifo = testing::internal::GetCapturedStderr();
    EXPECT_NE(saidFifo.find("it is a FIFO"), std::string::npos) << saidFifo;
    EXPECT_TRUE(fs::is_fifo(fifoFile));
    // Unlike an unreadable regular file, a FIFO is not set aside under a .damaged name.
    EXPECT_FALSE(fs::exists(fifoFile.string() + ".damaged-1"));
    ASSERT_EQ(fromFifo.rows().size(), 1u);

    const fs::path folderFile = dir / "folder" / "highscores.json";
    // The folder inside makes this one non-empty, so its survival also shows that nothing cleared
    // the path to make room.
    fs::create_directories(folderFile / "inside");
    HighScoreTable fromFolder(folderFile);
    testing::internal::CaptureStderr();
    fromFolder.load();
    fromFolder.add("A", 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("it is a folder"), std::string::npos) << said;
    EXPECT_TRUE(fs::is_directory(folderFile / "inside"));
    ASSERT_EQ(fromFolder.rows().size(), 1u);
    // The folder, and the lock file that saves take turns by.
    EXPECT_EQ(std::distance(fs::directory_iterator(folderFile.parent_path()), fs::directory_iterator()), 2);
}

TEST_F(Storage, HighScoresInAReadOnlyFolderStayAsTheyWere) {
    const fs::path file = dir / "highscores.json";
    HighScoreTable table(file);
    table.load();
    // This first save has to come before the folder turns read-only: it creates both the table and
    // the lock file that the last check expects.
    table.add("OLD", 10);
    const std::string saved = get(file);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    const PermissionsApply permissions;
    SKIP_UNLESS_PERMISSIONS_APPLY(permissions);
    testing::internal::CaptureStderr();
    table.add("NEW", 20);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot save high scores"), std::string::npos) << said;
    EXPECT_EQ(get(file), saved);
    EXPECT_EQ(table.rows().size(), 2u); // kept until the game closes
    // The lock file dates from the first save. The failed one leaves neither a temporary nor a
    // .damaged copy, since the old table was sound.
    EXPECT_EQ(entries(), (std::vector<std::string>{"highscores.json", "highscores.json.lock"}));
}

// ---------------------------------------------------------------------------
// Killed while saving, and the temporaries left behind

TEST_F(Storage, AWriterKilledMidSaveLeavesTheOldOrTheNewFileAndTheNextStartTidies) {
    const fs::path file = dir / "GameSettings.ini";
    // Large enough that a kill often lands inside a write.
    const std::string versions[2] = {std::string(256 * 1024, 'a') + "\n", std::string(128 * 1024, 'b') + "\n"};
    // A child may be killed before its first write lands, so a complete file has to exist before
    // the loop starts.
    ASSERT_TRUE(platform::writeFileAtomically(file, versions[0]));
    // The fixed seed repeats the same delays, between 1 and just under 21 milliseconds, though
    // where in a write a kill lands still depends on scheduling.
    std::mt19937 random(7);
    for (int kill = 0; kill < 40; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit, so the child never returns into the test framework; it ends
            // only by the parent's kill. Alternating two texts makes a mixture of old and new
            // detectable.
            for (int i = 0;; ++i) platform::writeFileAtomically(file, versions[i % 2]);
        }
        ::usleep(1000 + random() % 20000);
        ::kill(child, SIGKILL);
        // Waiting for the child ensures it has stopped before the file is read, and frees its
        // process id, which would otherwise stay in use as a zombie.
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = get(file);
        // The whole text is compared, so a file cut to 100 KB matches neither version, nor does
        // one that begins with one letter and ends with the other.
        ASSERT_TRUE(now == versions[0] || now == versions[1]) << "a broken file of " << now.size() << " bytes";
    }
    // Kills inside a write leave its temporary; the next start removes them.
    const std::size_t left = entries().size() - 1;
    EXPECT_EQ(platform::removeStaleTemporaries(dir), left);
    EXPECT_EQ(entries(), std::vector<std::string>{"GameSettings.ini"});
    std::cout << "killed 40 times mid-save: " << left << " temporaries left and removed\n";
}

TEST_F(Storage, OnlyOurOwnStaleTemporariesAreRemoved) {
    // A process that has ended.
    const pid_t ended = ::fork();
    // _exit skips exit handlers and the flushing of buffers copied from the parent, so the child
    // cannot print test output twice. Once waited for, its id belongs to no process.
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string us = std::to_string(::getpid());
    // The parent outlives this test in a normal run, so its id can stand for another copy of the
    // game that is still running.
    const std::string live = std::to_string(::getppid());
    const std::string dead = std::to_string(ended);
    // The expected shape is file name, marker, process id and a hexadecimal suffix. A dead id
    // makes a file stale, our own id does too, and a live one does so only with age.
    const std::vector<std::string> stale = {
        "GameSettings.ini.tmp-whirligo-" + dead + "-1f2e",
        "highscores.json.tmp-whirligo-" + us + "-ab",
        "GameSettings.ini.tmp-whirligo-" + live + "-99", // made old below
    };
    // Each name misses one condition: no marker, a live id on a fresh file, a marker without
    // "whirligo", a suffix "xyz" that is not hexadecimal, or nothing before the marker.
    const std::vector<std::string> kept = {
        "GameSettings.ini",
        "GameSettings.ini.tmp-whirligo-" + live + "-abc", // a live run is saving
        "notes.tmp-" + dead + "-1",                       // not ours
        "GameSettings.ini.tmp-whirligo-" + dead + "-xyz", // not a name we make
        ".tmp-whirligo-" + dead + "-1",
    };
    for (const auto& name : stale) put(dir / name, "x");
    for (const auto& name : kept) put(dir / name, "x");
    // Index 2 is the entry with the live id, so the order of the list matters here. Two hours of
    // age is all that sets it apart from the kept "-abc" file.
    fs::last_write_time(dir / stale[2], fs::file_time_type::clock::now() - std::chrono::hours(2));
    // The name fits the stale pattern in full, yet this is a folder, so it must be neither removed
    // nor counted.
    fs::create_directories(dir / ("folder.tmp-whirligo-" + dead + "-1"));

    EXPECT_EQ(platform::removeStaleTemporaries(dir), stale.size());
    std::vector<std::string> left = kept;
    left.push_back("folder.tmp-whirligo-" + dead + "-1");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(entries(), left);
    // A folder that does not exist is nothing to tidy: the answer is 0, not an exception.
    EXPECT_EQ(platform::removeStaleTemporaries(dir / "missing"), 0u);
}

} // namespace

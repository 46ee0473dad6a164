// The files the game keeps when they are shared: what stands at a file's
// path is respected (a link is followed, a device, FIFO, socket or folder is
// never replaced), several games saving high scores into one data folder
// keep every score, and two writers killed at random on one folder leave
// whole files.

#include "platform/high_score_text.h"
#include "platform/storage.h"
#include "tests/platform/storage_fixture.h"

#include <thread>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

namespace {

using namespace storage_test;
using platform::HighScoreTable;
using platform::IniFile;

// symlink_status looks at the path itself, where status() would follow the link and describe its
// target. A link whose target is missing therefore still counts as a link.
bool isLink(const fs::path& path) { return fs::is_symlink(fs::symlink_status(path)); }

// A listening UNIX socket at `path`, closed at the end.
class Socket {
public:
    // The address starts zeroed and the copy stops one byte short of sun_path, so the path stays
    // null-terminated whatever its length. A constructor has no result to return, so the outcome
    // of bind is kept for bound(), which lets a case report that it could not be set up.
    explicit Socket(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    // Closing the descriptor does not remove the socket's entry from the folder; the test deletes
    // that itself.
    ~Socket() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    bool bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

// What a FIFO receives, read whole on a thread until the writer closes it.
class FifoReader {
public:
    // The thread gets its own copy of the path. Opening a FIFO for reading waits for a writer, so
    // this happens off the test's thread, and rdbuf() is drained until the last writer closes its
    // end.
    explicit FifoReader(const fs::path& fifo)
        : thread_([this, fifo] {
              std::ifstream in(fifo, std::ios::binary);
              std::ostringstream all;
              all << in.rdbuf();
              text_ = all.str();
          }) {}
    // Joining first means the thread has finished with text_ before it is read. A thread can be
    // joined once only, so call this once per reader, after the writing is done.
    std::string text() {
        thread_.join();
        return text_;
    }

private:
    // Declared before thread_ because members are built in order of declaration: the string must
    // exist before the thread that assigns to it starts.
    std::string text_;
    std::thread thread_;
};

// ---------------------------------------------------------------------------
// A link in the file's place

TEST_F(Storage, AnAtomicWriteThroughALinkReplacesTheFileItNames) {
    // One link and the file a write through it must reach. linksTo may be relative, in which case
    // it is resolved from the link's own folder and not from the working directory.
    struct Case {
        const char* what;
        fs::path link;
        fs::path linksTo; // as written in the link
        fs::path target;  // the file it names in the end
    };
    const fs::path synced = dir / "synced";
    fs::create_directories(synced);
    fs::create_directories(dir / "data");
    // The third case takes two steps: data/c.ini names data/a.ini, which is itself the link to
    // synced/a.ini. It writes the same target as the first case, so each case writes its own text
    // and checks it before the next one runs.
    const Case cases[] = {
        {"an absolute link", dir / "data" / "a.ini", synced / "a.ini", synced / "a.ini"},
        {"a relative link", dir / "data" / "b.ini", "../synced/b.ini", synced / "b.ini"},
        {"a link to a link", dir / "data" / "c.ini", "a.ini", synced / "a.ini"},
        {"a link to no file yet", dir / "data" / "d.ini", synced / "new.ini", synced / "new.ini"},
    };
    put(synced / "a.ini", "old a");
    put(synced / "b.ini", "old b");
    // Narrowed to 0600 so that the check after the writes can tell a kept mode from one given to a
    // newly made file.
    fs::permissions(synced / "b.ini", fs::perms::owner_read | fs::perms::owner_write);
    for (const Case& c : cases) fs::create_symlink(c.linksTo, c.link);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        ASSERT_TRUE(platform::writeFileAtomically(c.link, std::string("new ") + c.what, &why)) << why;
        EXPECT_TRUE(isLink(c.link));
        EXPECT_EQ(get(c.target), std::string("new ") + c.what);
    }
    EXPECT_EQ(mode(synced / "b.ini"), 0600u); // the file keeps its mode
    // No temporary is left in either folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(synced), fs::directory_iterator()), 3);
    // The four links alone. The synced folder holds three files for four cases, since two of them
    // share a.ini and new.ini is created through its link.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data"), fs::directory_iterator()), 4);
}

// Following a leads to b and back to a without end, so the write has to give up. Both links must
// survive, and no other entry may appear in the folder.
TEST_F(Storage, LinksThatGoRoundAreRefused) {
    fs::create_symlink("b", dir / "a");
    fs::create_symlink("a", dir / "b");
    std::string why;
    EXPECT_FALSE(platform::writeFileAtomically(dir / "a", "x", &why));
    EXPECT_NE(why.find("too many symbolic links"), std::string::npos) << why;
    EXPECT_TRUE(isLink(dir / "a"));
    EXPECT_TRUE(isLink(dir / "b"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"a", "b"}));
}

// ---------------------------------------------------------------------------
// Something that is not a regular file in the file's place

// Makes, at `path`, what a case stands for; false when it cannot be made here.
using Make = bool (*)(const fs::path& path, std::unique_ptr<Socket>& socket);

// A kind of thing to put at the path: how to make it, how to tell that it is still there after a
// refused write, and the words the refusal must contain.
struct NotAFile {
    const char* what;
    Make make;
    bool (*stillThere)(const fs::path&);
    const char* said;
};

// The makers that need no socket take it as auto&. A generic lambda without captures still
// converts to the Make pointer, with the type deduced from it.
const NotAFile kNotFiles[] = {
    {"a FIFO", [](const fs::path& p, auto&) { return ::mkfifo(p.c_str(), 0600) == 0; },
     [](const fs::path& p) { return fs::is_fifo(p); }, "it is a FIFO"},
    // A link to /dev/null: were it replaced, only the link would be.
    {"a device", [](const fs::path& p, auto&) { return ::symlink("/dev/null", p.c_str()) == 0; },
     [](const fs::path& p) { return isLink(p) && fs::is_character_file(p) && fs::is_character_file("/dev/null"); },
     "it is a device"},
    {"a socket",
     [](const fs::path& p, std::unique_ptr<Socket>& s) {
         // Handed to the caller so that the descriptor stays open while the writes are tried, not
         // just until this lambda returns.
         s = std::make_unique<Socket>(p);
         return s->bound();
     },
     [](const fs::path& p) { return fs::is_socket(p); }, "it is a socket"},
    {"an empty folder", [](const fs::path& p, auto&) { return fs::create_directory(p); },
     [](const fs::path& p) { return fs::is_directory(p); }, "it is a folder"},
};

TEST_F(Storage, WhatIsNotARegularFileIsNeverReplaced) {
    // Opening a FIFO can wait forever when nobody holds its other end, so a write that tried to
    // open one could hang the run.
    const Watchdog watchdog(30);
    for (const NotAFile& c : kNotFiles) {
        SCOPED_TRACE(c.what);
        const fs::path path = dir / "GameSettings.ini";
        std::unique_ptr<Socket> socket;
        ASSERT_TRUE(c.make(path, socket));

        std::string why;
        EXPECT_FALSE(platform::writeFileAtomically(path, "new", &why));
        EXPECT_NE(why.find(c.said), std::string::npos) << why;
        EXPECT_TRUE(c.stillThere(path));

        // The settings refuse it, saying so once, frame after frame.
        IniFile ini(path);
        // One capture spans all three frames. Each frame sets another value (0, 1, 2), and every
        // close() must report failure.
        testing::internal::CaptureStderr();
        for (int frame = 0; frame < 3; ++frame) {
            ini.open();
            ini.writeReal("config", "sound", frame);
            EXPECT_FALSE(ini.close());
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_TRUE(c.stillThere(path));

        // So do the high scores; the new score is kept for the session.
        HighScoreTable table(path);
        table.load();
        testing::internal::CaptureStderr();
        table.add("ANA", 500);
        const std::string saidScores = testing::internal::GetCapturedStderr();
        EXPECT_NE(saidScores.find("cannot keep the damaged high scores"), std::string::npos) << saidScores;
        EXPECT_NE(saidScores.find(c.said), std::string::npos) << saidScores;
        EXPECT_TRUE(c.stillThere(path));
        // Nothing could be read from the path, so the one row is the score just added, held in
        // memory although its save failed.
        ASSERT_EQ(table.rows().size(), 1u);

        socket.reset();
        // For the device case this removes the link, not /dev/null, because remove_all does not
        // follow links.
        fs::remove_all(path);
        std::error_code ec;
        // A lock file beside the path is allowed to remain, so it is taken away before the folder
        // is compared with an empty one. The error_code form does not throw if the removal fails.
        fs::remove(dir / "GameSettings.ini.lock", ec);
        EXPECT_EQ(entries(), std::vector<std::string>{}) << "no temporary or backup left";
    }
}

TEST_F(Storage, OutputGoesStraightIntoAFifoOrADevice) {
    const Watchdog watchdog(30);
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader must be started before the write: opening a FIFO for writing normally waits until
    // someone opens it for reading.
    FifoReader reader(fifo);
    std::string why;
    ASSERT_TRUE(platform::writeOutput(fifo, "{\"frame\": 3}\n", &why)) << why;
    // text() returns only once the writing end is closed, so this also shows that writeOutput does
    // not keep the FIFO open.
    EXPECT_EQ(reader.text(), "{\"frame\": 3}\n");
    EXPECT_TRUE(fs::is_fifo(fifo));

    const fs::path device = dir / "null";
    ASSERT_EQ(::symlink("/dev/null", device.c_str()), 0);
    ASSERT_TRUE(platform::writeOutput(device, "gone", &why)) << why;
    EXPECT_TRUE(isLink(device));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // A file, or no file yet, is written atomically as ever; a folder is refused.
    ASSERT_TRUE(platform::writeOutput(dir / "dump.json", "{}\n", &why)) << why;
    EXPECT_EQ(get(dir / "dump.json"), "{}\n");
    fs::create_directory(dir / "folder");
    EXPECT_FALSE(platform::writeOutput(dir / "folder", "{}\n", &why));
    EXPECT_EQ(entries(), (std::vector<std::string>{"dump.json", "folder", "null", "pipe"}));
}

TEST_F(Storage, SettingsAndHighScoresFollowALinkToTheirFiles) {
    const fs::path synced = dir / "synced";
    const fs::path data = dir / "data";
    fs::create_directories(synced);
    fs::create_directories(data);
    put(synced / "GameSettings.ini", "[config]\nsound=1\n");
    put(synced / "highscores.json", platform::renderHighScores({{"OLD", 100}}));
    fs::create_symlink(synced / "GameSettings.ini", data / "GameSettings.ini");
    // A relative link this time, resolved from the data folder, while the settings link above is
    // absolute.
    fs::create_symlink("../synced/highscores.json", data / "highscores.json");

    IniFile ini(data / "GameSettings.ini");
    ini.open();
    EXPECT_EQ(ini.readReal("config", "sound", -1), 1);
    ini.writeReal("config", "sound", 0);
    ASSERT_TRUE(ini.close());
    EXPECT_TRUE(isLink(data / "GameSettings.ini"));
    EXPECT_EQ(get(synced / "GameSettings.ini"), "[config]\nsound=0\n");

    HighScoreTable table(data / "highscores.json");
    table.load();
    table.add("NEW", 200);
    EXPECT_TRUE(isLink(data / "highscores.json"));
    // Read by the real path, not through the link, to show that the save reached the linked file
    // and kept the row already there.
    HighScoreTable again(synced / "highscores.json");
    again.load();
    ASSERT_EQ(again.rows().size(), 2u);
    EXPECT_EQ(again.rows()[0].name, "NEW");
    EXPECT_EQ(again.rows()[1].name, "OLD");
}

// ---------------------------------------------------------------------------
// One data folder, many games

TEST_F(Storage, ASaveKeepsTheScoresAnotherGameSavedSinceTheTableWasRead) {
    const fs::path file = dir / "highscores.json";
    HighScoreTable first(file);
    HighScoreTable second(file);
    first.load();
    second.load();
    first.add("ONE", 300);
    // second read the table before ONE was saved, so its save has to take in the file's rows again
    // or ONE would be lost. In the same way first picks up TWO when it adds THREE.
    second.add("TWO", 200);
    first.add("THREE", 100);
    for (const HighScoreTable* table : {&first, &second}) {
        // second saved before THREE existed and holds two rows, while first holds three.
        ASSERT_GE(table->rows().size(), 2u);
    }
    HighScoreTable reader(file);
    reader.load();
    ASSERT_EQ(reader.rows().size(), 3u);
    EXPECT_EQ(reader.rows()[0].name, "ONE");
    EXPECT_EQ(reader.rows()[1].name, "TWO");
    EXPECT_EQ(reader.rows()[2].name, "THREE");
    EXPECT_EQ(first.rows().size(), 3u); // the table shown is the file's
}

TEST_F(Storage, AScoreThatCouldNotBeSavedIsSavedWithTheNextOne) {
    const fs::path file = dir / "highscores.json";
    HighScoreTable table(file);
    table.load();
    fs::create_directory(file); // in the way of the first save, gone by the next
    testing::internal::CaptureStderr();
    table.add("LOST?", 300);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("it is a folder"), std::string::npos) << said;
    EXPECT_EQ(table.rows().size(), 1u);
    fs::remove(file);
    // The table still holds LOST? from the failed save, so this one writes both rows, 300 above
    // 200.
    table.add("NEXT", 200);
    HighScoreTable reader(file);
    reader.load();
    ASSERT_EQ(reader.rows().size(), 2u);
    EXPECT_EQ(reader.rows()[0].name, "LOST?");
    EXPECT_EQ(reader.rows()[1].name, "NEXT");
}

// Runs `work` in `count` child processes started together (each waits on a
// pipe that closes when all are forked); returns their exit statuses.
template <class Work>
std::vector<int> runTogether(int count, Work work) {
    // The gate is a pipe nobody writes to. A read on it blocks while any process holds the write
    // end, so each child closes its own copy and the parent closes the last one after the final
    // fork. _exit then ends the child without running the test program's exit handlers.
    int gate[2];
    EXPECT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(gate[1]);
            char c;
            while (::read(gate[0], &c, 1) > 0) {}
            ::_exit(work(i));
        }
        children.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    std::vector<int> statuses;
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        // This is the raw status from waitpid, not the exit code; the caller decodes it with
        // WIFEXITED and WEXITSTATUS, so a child ended by a signal is not taken for a success.
        statuses.push_back(status);
    }
    return statuses;
}

TEST_F(Storage, SixGamesStartedTogetherKeepAllSixScores) {
    const fs::path file = dir / "highscores.json";
    for (int trial = 0; trial < 5; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        fs::remove(file);
        const auto statuses = runTogether(6, [&](int i) {
            HighScoreTable table(file);
            table.load(); // each game reads the table when it starts...
            table.add("GAME" + std::to_string(i), 1000 + i); // ...and saves at its end
            return 0;
        });
        for (const int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        HighScoreTable reader(file);
        reader.load();
        ASSERT_EQ(reader.rows().size(), 6u);
        // Rows run from the highest score down: GAME5 with 1005 is row 0 and GAME0 with 1000 is
        // row 5.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(reader.rows()[static_cast<std::size_t>(i)].name, "GAME" + std::to_string(5 - i));
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"highscores.json", "highscores.json.lock"}));
}

TEST_F(Storage, TwoGamesKilledAtRandomWhileSavingLeaveWholeFiles) {
    const fs::path scores = dir / "highscores.json";
    const fs::path settings = dir / "GameSettings.ini";
    std::mt19937 random(11);
    // The row count at the last check. It carries over from kill to kill, since the files are
    // never removed between rounds.
    std::size_t best = 0;
    for (int kill = 0; kill < 30; ++kill) {
        std::vector<pid_t> games;
        for (int g = 0; g < 2; ++g) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                HighScoreTable table(scores);
                table.load();
                IniFile ini(settings);
                // The loop has no end, so a child never returns into the test's own code; only the
                // signal stops it.
                for (int i = 0;; ++i) {
                    table.add("G" + std::to_string(g), i);
                    ini.open();
                    ini.writeReal("config", "game" + std::to_string(g), i);
                    ini.close();
                }
            }
            games.push_back(child);
        }
        ::usleep(2000 + random() % 20000);
        // The loop variable named kill hides the function, hence the leading ::. SIGKILL cannot be
        // caught, so a game gets no chance to finish or tidy up a save. Both are then waited for,
        // so that nobody is writing when the files are read.
        for (const pid_t game : games) ::kill(game, SIGKILL);
        for (const pid_t game : games) ::waitpid(game, nullptr, 0);

        // An early kill may come before the first save, so a missing file is accepted.
        if (fs::exists(scores)) {
            const auto read = platform::parseHighScores(get(scores));
            ASSERT_TRUE(read.whole()) << "a broken high-score file after kill " << kill;
            // Each save keeps what the other saved: the table never shrinks.
            ASSERT_GE(read.rows.size(), best);
            best = read.rows.size();
        }
        if (fs::exists(settings)) {
            const std::string text = get(settings);
            // Text cut off part way through a line would lack the final newline.
            ASSERT_TRUE(text.starts_with("[config]\n") && text.ends_with("\n")) << text;
        }
    }
    EXPECT_EQ(best, HighScoreTable::kSize);
    // A killed writer may leave its temporary behind, so these are swept before the folder is
    // listed. The lock file of the scores is expected to stay.
    platform::removeStaleTemporaries(dir);
    EXPECT_EQ(entries(), (std::vector<std::string>{"GameSettings.ini", "highscores.json", "highscores.json.lock"}));
}

} // namespace

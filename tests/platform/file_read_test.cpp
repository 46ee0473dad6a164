// Reading a file whole: only regular files, only up to a size limit, so that
// nothing standing in a file's place blocks the game or reads without end.

#include "platform/file_read.h"
#include "tests/platform/storage_fixture.h"

#include <sys/stat.h>

namespace {

using namespace storage_test;
using platform::FileRead;
using platform::readRegularFile;

TEST_F(Storage, ReadsARegularFileWhole) {
    // The length 13 is given because the literal holds a NUL: 6 bytes of "binary", the NUL, 5 of
    // "bytes" and \xff. Without it the string would end at the NUL, and the test would not show
    // that such bytes survive.
    const std::string text = std::string("binary\0bytes\xff", 13) + std::string(100000, 'x');
    put(dir / "f", text);
    const FileRead read = readRegularFile(dir / "f", 1 << 20);
    EXPECT_EQ(read.status, FileRead::Status::Ok);
    EXPECT_EQ(read.content, text);
    // A path with nothing at it has a status of its own, apart from the Unreadable of the tests
    // below.
    EXPECT_EQ(readRegularFile(dir / "missing", 100).status, FileRead::Status::Missing);
}

TEST_F(Storage, RefusesWhatIsNotARegularFileOrTooLarge) {
    const Watchdog watchdog(20); // a FIFO that blocked would stop the test here
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directories(dir / "folder");
    put(dir / "large", std::string(1001, 'x'));
    // 1000 and 1001 bytes stand on either side of the limit passed below, which is inclusive.
    put(dir / "exact", std::string(1000, 'x'));
    struct Case {
        fs::path path;
        const char* why;
    };
    // The last path runs through a regular file, so it counts as Unreadable with the system's own
    // message, not as Missing.
    const Case cases[] = {
        {dir / "fifo", "it is a FIFO, not a file"},
        {dir / "folder", "it is a folder"},
        {"/dev/zero", "it is a device, not a file"},
        {"/dev/null", "it is a device, not a file"},
        {dir / "large", "it is larger than 1000 bytes"},
        {dir / "large" / "below", "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const FileRead read = readRegularFile(c.path, 1000);
        EXPECT_EQ(read.status, FileRead::Status::Unreadable);
        EXPECT_EQ(read.why, c.why);
        EXPECT_TRUE(read.content.empty());
    }
    EXPECT_EQ(readRegularFile(dir / "exact", 1000).status, FileRead::Status::Ok);
    // readTextLines is given no limit here, yet it too must come back without a value from a FIFO
    // and from an endless device.
    EXPECT_FALSE(platform::readTextLines(dir / "fifo").has_value());
    EXPECT_FALSE(platform::readTextLines("/dev/zero").has_value());
}

TEST_F(Storage, AFileWithoutTheRightToReadItIsUnreadable) {
    put(dir / "private", "secret");
    fs::permissions(dir / "private", fs::perms::none);
    // Mode bits do not hold back root, for whom the read would succeed and the checks below would
    // fail.
    const PermissionsApply permissions;
    SKIP_UNLESS_PERMISSIONS_APPLY(permissions);
    const FileRead read = readRegularFile(dir / "private", 1000);
    EXPECT_EQ(read.status, FileRead::Status::Unreadable);
    EXPECT_EQ(read.why, "Permission denied");
}

} // namespace

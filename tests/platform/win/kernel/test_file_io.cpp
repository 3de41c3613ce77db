// KERNEL's file calls: share modes between processes, creating and emptying, the file
// pointer, and files that are not regular files refused for reading without waiting.
#include "platform/win/kernel/file_io.h"

#include "tests/support/file_conditions.h"
#include "tests/support/temp_host.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using test::inChildProcess;

// Gives each test a drive D for files it makes itself and a drive E for the host's devices, which
// supply files that are not regular ones. Tests write and check through host paths and call the
// kernel with DOS paths, so both views of one file are compared.
class FileIo : public ::testing::Test {
protected:
    FileIo() {
        // Both drives are mapped before a test makes its first kernel call.
        test::mapDrive(temp, 'D', work());
        test::mapDrive(temp, 'E', "/dev");
    }
    std::string work() const { return temp.root() + "/work"; }

    // The errno of a failed _lopen, or 0 when it opened (the handle closed again).
    static int openError(LPCSTR path, int mode) {
        // errno has to be read straight after the failure, before another call can change it.
        HFILE file = _lopen(path, mode);
        if (file == HFILE_ERROR) return errno;
        _lclose(file);
        return 0;
    }

    test::TempHost temp;
};

TEST_F(FileIo, ShareModesAdmitOrRefuseAnotherProcess) {
    temp.writeFile("work/list.vm", "shared");
    constexpr int kRead = OF_READ;
    constexpr int kWrite = OF_READWRITE;
    struct Case {
        const char* name;
        int held;     // how this process holds the file
        int other;    // how another process then opens it
        // Two readers that both deny writing get along, as neither writes. Exclusive use and deny
        // read keep the other out whichever side asks for them.
        int error;    // what that open gives
    };
    const Case cases[] = {
        {"deny write, then deny write", kRead | OF_SHARE_DENY_WRITE, kRead | OF_SHARE_DENY_WRITE, 0},
        {"deny write, then exclusive", kRead | OF_SHARE_DENY_WRITE, kWrite | OF_SHARE_EXCLUSIVE, EWOULDBLOCK},
        {"deny write, then deny read", kRead | OF_SHARE_DENY_WRITE, kRead | OF_SHARE_DENY_READ, EWOULDBLOCK},
        {"deny write, then reading denying none", kRead | OF_SHARE_DENY_WRITE, kRead | OF_SHARE_DENY_NONE, 0},
        {"exclusive, then deny write", kWrite | OF_SHARE_EXCLUSIVE, kRead | OF_SHARE_DENY_WRITE, EWOULDBLOCK},
        {"exclusive, then exclusive", kWrite | OF_SHARE_EXCLUSIVE, kWrite | OF_SHARE_EXCLUSIVE, EWOULDBLOCK},
        {"deny read, then deny write", kRead | OF_SHARE_DENY_READ, kRead | OF_SHARE_DENY_WRITE, EWOULDBLOCK},
    };
    for (const auto& c : cases) {
        // Held by this process while the child makes its own open, since the rule under test is
        // between processes.
        HFILE held = _lopen("D:\\list.vm", c.held);
        ASSERT_NE(held, HFILE_ERROR) << c.name;
        EXPECT_EQ(inChildProcess([&] { return openError("D:\\list.vm", c.other); }), c.error) << c.name;
        EXPECT_EQ(_lclose(held), 0) << c.name;
        // The same open succeeds once the handle is closed, so the refusal came from the holder
        // and not from the path or the mode.
        EXPECT_EQ(inChildProcess([&] { return openError("D:\\list.vm", c.other); }), 0) << c.name << ", let go";
    }
}

TEST_F(FileIo, OpenFailuresLeaveTheHostError) {
    temp.writeFile("work/file.txt", "text");
    temp.makeDir("work/folder");
    ASSERT_EQ(::mkfifo((work() + "/pipe").c_str(), 0600), 0);
    struct Case {
        const char* path;
        int mode;
        // ENOENT is kept for a file missing from a folder that exists; a missing folder and an
        // unmapped drive both give ENOTDIR. Devices are refused for reading alone, so writing to
        // E:\null opens.
        int error;
    };
    const Case cases[] = {
        {"D:\\missing.vm", OF_READ, ENOENT},
        {"D:\\nofolder\\list.vm", OF_READ, ENOTDIR},
        {"Q:\\list.vm", OF_READ, ENOTDIR},
        {"D:\\folder", OF_READ, EISDIR},
        // A pipe without a writer would hold the reader for ever, a device never end.
        {"D:\\pipe", OF_READ | OF_SHARE_DENY_WRITE, EACCES},
        {"E:\\zero", OF_READ, EACCES},
        {"E:\\null", OF_WRITE, 0},
        {"D:\\file.txt", OF_READ, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(openError(c.path, c.mode), c.error) << c.path;
}

TEST_F(FileIo, CreatingEmptiesUnlessAnotherHoldsTheFile) {
    temp.writeFile("work/list.vm", "old contents");
    HFILE reader = _lopen("D:\\list.vm", OF_READ | OF_SHARE_DENY_WRITE);
    ASSERT_NE(reader, HFILE_ERROR);
    // The child turns the failed create into its errno, which comes back as the result.
    EXPECT_EQ(inChildProcess([] { return _lcreat("D:\\list.vm", 0) == HFILE_ERROR ? errno : 0; }), EWOULDBLOCK);
    // The refusal has to come before the file is emptied, or the reader would lose what it is
    // reading.
    EXPECT_EQ(temp.readFile("work/list.vm"), "old contents");
    _lclose(reader);

    HFILE created = _lcreat("D:\\list.vm", 0);
    ASSERT_NE(created, HFILE_ERROR);
    // Seeking to the end gives the length, and 0 shows that the old contents went at the create,
    // before anything was written.
    EXPECT_EQ(_llseek(created, 0, 2), 0);
    EXPECT_EQ(_lwrite(created, "new", 3), 3u);
    EXPECT_EQ(_lclose(created), 0);
    EXPECT_EQ(temp.readFile("work/list.vm"), "new");
}

TEST_F(FileIo, AReadOnlyAttributeMakesAReadOnlyFile) {
    // The attribute binds later opens, not the handle that this call returns.
    HFILE created = _lcreat("D:\\kept.vm", _A_RDONLY);
    ASSERT_NE(created, HFILE_ERROR);
    EXPECT_EQ(_lwrite(created, "kept", 4), 4u);  // the creator may still write it
    _lclose(created);
    std::optional<kernel::FileStatus> status = kernel::fileStatus("D:\\kept.vm");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->attribute, _A_RDONLY);
    EXPECT_EQ(status->size, 4);
    // Root passes the host's permission bits, so the refusals below can be seen only where those
    // bits apply. The object lives to the end of the test.
    test::PermissionsEnforced asAnyUser;
    EXPECT_EQ(openError("D:\\kept.vm", OF_WRITE), EACCES);
    // Creating over a read-only file fails too, and the contents stay, as the next check shows.
    EXPECT_EQ(_lcreat("D:\\kept.vm", 0), HFILE_ERROR);
    EXPECT_EQ(temp.readFile("work/kept.vm"), "kept");
}

TEST_F(FileIo, TheFilePointerMovesFromEachOrigin) {
    temp.writeFile("work/list.vm", "0123456789");
    HFILE file = _lopen("D:\\list.vm", OF_READWRITE);
    ASSERT_NE(file, HFILE_ERROR);
    struct Case {
        LONG offset;
        int origin;
        // The rows depend on their order, because each read moves the pointer on by one. After '3'
        // it stands at 4, so 2 from there gives 6; 3 back from the end at 10 gives 7, and after
        // that read 8 back from 8 gives 0.
        LONG position;
        char at;  // the byte read there
    };
    const Case cases[] = {
        {3, 0, 3, '3'}, {2, 1, 6, '6'}, {-3, 2, 7, '7'}, {-8, 1, 0, '0'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(_llseek(file, c.offset, c.origin), c.position) << c.offset << " from " << c.origin;
        char byte = 0;
        EXPECT_EQ(_lread(file, &byte, 1), 1u);
        EXPECT_EQ(byte, c.at) << c.offset << " from " << c.origin;
    }
    // A place before the start is an error, as is an origin other than 0, 1 or 2 below.
    EXPECT_EQ(_llseek(file, -1, 0), HFILE_ERROR);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(_llseek(file, 0, 3), HFILE_ERROR);

    ASSERT_EQ(_llseek(file, 8, 0), 8);
    EXPECT_EQ(_lwrite(file, "AB", 2), 2u);
    // Filled with zeros, so the four bytes read below end as a string.
    char rest[16] = {};
    ASSERT_EQ(_llseek(file, 6, 0), 6);
    EXPECT_EQ(_lread(file, rest, sizeof rest), 4u);  // fewer only at the end
    EXPECT_STREQ(rest, "67AB");
    EXPECT_EQ(_lclose(file), 0);
    // _lread returns an unsigned count, so its error is HFILE_ERROR converted to that type. A
    // closed handle gives EBADF.
    EXPECT_EQ(_lread(file, rest, 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(errno, EBADF);
}

TEST_F(FileIo, DeletingAFileButNotAFolder) {
    temp.writeFile("work/old.vm", "x");
    temp.makeDir("work/folder");
    EXPECT_EQ(kernel::deleteFile("D:\\old.vm"), 0);
    EXPECT_FALSE(fs::exists(work() + "/old.vm"));
    struct Case {
        const char* path;
        int error;
    };
    // old.vm was deleted above, so a second attempt finds nothing. As with opening, a missing
    // folder gives ENOTDIR and a folder EISDIR.
    const Case cases[] = {{"D:\\old.vm", ENOENT}, {"D:\\folder", EISDIR}, {"D:\\nofolder\\old.vm", ENOTDIR}};
    for (const auto& c : cases) {
        EXPECT_EQ(kernel::deleteFile(c.path), -1) << c.path;
        EXPECT_EQ(errno, c.error) << c.path;
    }
    // The refused call must leave the folder in place, even though it is empty.
    EXPECT_TRUE(fs::is_directory(work() + "/folder"));
}

}  // namespace

/*
 * Exercises CFile against a real host file system, with DOS paths whose drive letters are mapped
 * to a temporary folder and to the host's devices. Most tests prepare files with the host's own
 * calls, act through CFile, and look at the result from the host's side again, so an error in
 * CFile cannot hide itself. Failures are compared by their cause, taken from the exception object
 * that Open fills or from the pointer that Write and Remove throw. Sharing between programs and
 * the limit on open files are tried in child processes, which leave the state of the test process
 * alone.
 */
#include "platform/afx/afx_file.h"

#include "tests/support/file_conditions.h"
#include "tests/support/temp_host.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test::inChildProcess;

// The flags for loading a list: other readers may join, writers may not.
constexpr UINT kLoad = CFile::modeRead | CFile::shareDenyWrite;
// The flags for saving: the file is created or emptied, and loaders and savers are kept out until
// it is closed.
constexpr UINT kSave = CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive;

class CFileTest : public ::testing::Test {
protected:
    // D: is the working folder and E: the host's /dev, which makes /dev/full and /dev/zero
    // reachable as files. Q: stays unmapped on purpose and serves as the missing drive.
    CFileTest() {
        test::mapDrive(temp, 'D', work());
        test::mapDrive(temp, 'E', "/dev");
    }
    // The same folder as D: by its host path, for calls that go around CFile.
    std::string work() const { return temp.root() + "/work"; }

    // Opens in this process and gives the cause of the failure, or none when it opened.
    static int openCause(LPCSTR path, UINT flags) {
        // The file is local and closes on return, so a probe that succeeds holds nothing open
        // afterwards. One made with kSave still leaves its mark: it creates or empties the file.
        CFile file;
        CFileException error;
        return file.Open(path, flags, &error) ? CFileException::none : error.m_cause;
    }
    // The same in another process, while this one keeps its files open.
    static int openCauseElsewhere(LPCSTR path, UINT flags) {
        return inChildProcess([&] { return openCause(path, flags); });
    }

    // GoogleTest builds a new fixture for each test, so files and drive mappings do not carry over
    // from one test to the next.
    test::TempHost temp;
};

TEST_F(CFileTest, FailuresToOpenComeWithTheirCause) {
    temp.writeFile("work/file.txt", "text");
    temp.makeDir("work/folder");
    // A pipe without a writer would normally block whoever opens it for reading. The case below
    // therefore checks that Open refuses it at once, where a program could otherwise hang.
    ASSERT_EQ(::mkfifo((work() + "/pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        const char* path;
        UINT flags;
        int cause;
    };
    // A missing last component is fileNotFound, while anything wrong before it, such as a missing
    // folder, a file used as a folder or an unmapped drive, is badPath. A folder, pipe or endless
    // device that does exist is accessDenied.
    const Case cases[] = {
        {"missing file", "D:\\missing.vm", kLoad, CFileException::fileNotFound},
        {"missing folder, reading", "D:\\nofolder\\list.vm", kLoad, CFileException::badPath},
        {"missing folder, creating", "D:\\nofolder\\list.vm", kSave, CFileException::badPath},
        {"file in place of a folder", "D:\\file.txt\\list.vm", kSave, CFileException::badPath},
        {"drive not mapped", "Q:\\list.vm", kLoad, CFileException::badPath},
        {"folder in place of a file, reading", "D:\\folder", kLoad, CFileException::accessDenied},
        {"folder in place of a file, creating", "D:\\folder", kSave, CFileException::accessDenied},
        {"pipe nobody writes, reading", "D:\\pipe", kLoad, CFileException::accessDenied},
        {"device without end, reading", "E:\\zero", kLoad, CFileException::accessDenied},
        {"existing file", "D:\\file.txt", kLoad, CFileException::none},
    };
    for (const auto& c : cases) EXPECT_EQ(openCause(c.path, c.flags), c.cause) << c.name;
}

TEST_F(CFileTest, AFailureReportsTheHostError) {
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open("D:\\missing.vm", kLoad, &error));
    // m_cause is the portable reason; m_lOsError keeps the host's errno beside it, here ENOENT.
    EXPECT_EQ(error.m_lOsError, ENOENT);
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    // The same object is used again after its first failure, so a failed Open must leave it closed
    // and ready for another try.
    EXPECT_FALSE(file.Open("D:\\missing.vm", kLoad));  // no exception object: only FALSE
}

TEST_F(CFileTest, AReadOnlyFileCanBeReadButNotCreatedOver) {
    temp.writeFile("work/locked.vm", "keep");
    fs::permissions(work() + "/locked.vm", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Root is not held back by mode bits, so the refusal below could not be relied on in a run as
    // root without this guard. It stays in force until the test ends.
    test::PermissionsEnforced asAnyUser;
    EXPECT_EQ(openCause("D:\\locked.vm", kSave), CFileException::accessDenied);
    EXPECT_EQ(openCause("D:\\locked.vm", kLoad), CFileException::none);
    // The refused save came first, so the old text shows that Open did not empty the file before
    // it failed.
    EXPECT_EQ(temp.readFile("work/locked.vm"), "keep");
}

TEST_F(CFileTest, AFullDiskFailsTheWrite) {
    CFile file;
    // /dev/full opens like any file and answers each write with ENOSPC, which gives a full disk
    // without filling one.
    ASSERT_TRUE(file.Open("E:\\full", kSave));
    char bytes[64] = {};
    try {
        file.Write(bytes, sizeof bytes);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::diskFull);
        EXPECT_EQ(e->m_lOsError, ENOSPC);
        // The exception is thrown as a pointer, as MFC does it, and whoever catches it has to
        // release it with Delete.
        e->Delete();
    }
    EXPECT_NO_THROW(file.Flush());  // a device has nothing to commit
    file.Close();
}

TEST_F(CFileTest, TooManyOpenFiles) {
    temp.writeFile("work/list.vm", "x");
    // The limit applies to a whole process and would hamper the test runner itself, so it is
    // lowered in a child that reports only the cause.
    int cause = inChildProcess([] {
        // With 16 descriptors allowed, some of them taken by the standard streams, the 32 attempts
        // below must run out before the loop does.
        rlimit limit{16, 16};
        setrlimit(RLIMIT_NOFILE, &limit);
        // Holding the objects keeps their files open; a local CFile would close in each round and
        // the limit would never be reached.
        std::vector<std::unique_ptr<CFile>> files;
        for (int i = 0; i < 32; ++i) {
            files.push_back(std::make_unique<CFile>());
            CFileException error;
            // Sharing is left open so that repeated opens of one file are not refused for that
            // reason, which would hide the cause looked for.
            if (!files.back()->Open("D:\\list.vm", CFile::modeRead | CFile::shareDenyNone, &error)) return error.m_cause;
        }
        return static_cast<int>(CFileException::none);
    });
    EXPECT_EQ(cause, CFileException::tooManyOpenFiles);
}

TEST_F(CFileTest, WrittenBytesReadBack) {
    CFile out;
    ASSERT_TRUE(out.Open("D:\\list.vm", kSave));
    out.Write("hello, ", 7);
    out.Write("world", 5);
    out.Flush();
    // Seven bytes and five make twelve: the second Write goes on where the first one stopped.
    EXPECT_EQ(out.GetLength(), 12u);
    EXPECT_EQ(out.GetFilePath(), "D:\\list.vm");
    out.Close();
    EXPECT_EQ(temp.readFile("work/list.vm"), "hello, world");

    CFile in;
    ASSERT_TRUE(in.Open("D:\\list.vm", kLoad));
    char buffer[32] = {};
    EXPECT_EQ(in.Read(buffer, 5), 5u);
    EXPECT_EQ(in.Read(buffer + 5, sizeof buffer), 7u);  // fewer only at the end
    // At the end of the file Read returns 0 and throws nothing. The buffer keeps the earlier text,
    // which the comparison below relies on.
    EXPECT_EQ(in.Read(buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "hello, world");
}

TEST_F(CFileTest, CreatingEmptiesAnExistingFileUnlessTold) {
    temp.writeFile("work/list.vm", "old contents");
    {
        CFile file;
        // With modeNoTruncate the twelve bytes of "old contents" survive the opening. The block
        // closes the file before the next one asks for it exclusively.
        ASSERT_TRUE(file.Open("D:\\list.vm", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
        EXPECT_EQ(file.GetLength(), 12u);
    }
    {
        CFile file;
        ASSERT_TRUE(file.Open("D:\\list.vm", kSave));
        EXPECT_EQ(file.GetLength(), 0u);
    }
    // Nothing was written through the second object, so opening with modeCreate alone has emptied
    // the file.
    EXPECT_EQ(temp.readFile("work/list.vm"), "");
}

TEST_F(CFileTest, AnExclusiveWriterKeepsOtherProcessesOut) {
    CFile writer;
    ASSERT_TRUE(writer.Open("D:\\list.vm", kSave));
    EXPECT_EQ(openCauseElsewhere("D:\\list.vm", kLoad), CFileException::sharingViolation);
    EXPECT_EQ(openCauseElsewhere("D:\\list.vm", kSave), CFileException::sharingViolation);
    // A reader that asks to deny nothing gets in even beside an exclusive writer. This differs
    // from Windows, where the writer's share mode alone would refuse it; here the newcomer's own
    // flags count as well.
    EXPECT_EQ(openCauseElsewhere("D:\\list.vm", CFile::modeRead | CFile::shareDenyNone), CFileException::none);
    writer.Close();
    EXPECT_EQ(openCauseElsewhere("D:\\list.vm", kLoad), CFileException::none);
}

TEST_F(CFileTest, AReaderDeniesWritersButNotOtherReaders) {
    temp.writeFile("work/list.vm", "being read");
    {
        CFile reader;
        ASSERT_TRUE(reader.Open("D:\\list.vm", kLoad));
        EXPECT_EQ(openCauseElsewhere("D:\\list.vm", kLoad), CFileException::none);
        EXPECT_EQ(openCauseElsewhere("D:\\list.vm", kSave), CFileException::sharingViolation);
        // The refusal holds within one process too, so a program cannot save over a file that it
        // is still reading itself.
        EXPECT_EQ(openCause("D:\\list.vm", kSave), CFileException::sharingViolation);
        // The sharing check has to come before the truncation; in the other order a refused save
        // would already have destroyed the reader's file.
        EXPECT_EQ(temp.readFile("work/list.vm"), "being read");  // the refused writer emptied nothing
    }
    EXPECT_EQ(openCauseElsewhere("D:\\list.vm", kSave), CFileException::none);  // the destructor let go
}

TEST_F(CFileTest, RemoveDeletesOrThrowsTheCause) {
    temp.writeFile("work/old.vm", "x");
    CFile::Remove("D:\\old.vm");
    EXPECT_FALSE(fs::exists(work() + "/old.vm"));

    temp.makeDir("work/folder");
    struct Case {
        const char* path;
        int cause;
    };
    // The first row depends on the removal above: the same file is gone now, so a second Remove
    // reports it missing.
    const Case cases[] = {
        {"D:\\old.vm", CFileException::fileNotFound},
        {"D:\\folder", CFileException::accessDenied},
        {"D:\\nofolder\\old.vm", CFileException::badPath},
        {"Q:\\old.vm", CFileException::badPath},
    };
    for (const auto& c : cases) {
        try {
            // Remove has no return value, so a failure shows only as an exception; getting past
            // this line is an error in every row.
            CFile::Remove(c.path);
            ADD_FAILURE() << c.path << ": no exception";
        } catch (CFileException* e) {
            EXPECT_EQ(e->m_cause, c.cause) << c.path;
            e->Delete();
        }
    }
    EXPECT_TRUE(fs::is_directory(work() + "/folder"));
}

TEST_F(CFileTest, StatusTellsMissingReadOnlyAndFolders) {
    temp.writeFile("work/list.vm", "12345");
    temp.writeFile("work/locked.vm", "1");
    // Mode 0400 has no write bit for anyone, which is what the readOnly attribute is taken from.
    fs::permissions(work() + "/locked.vm", fs::perms::owner_read);
    temp.makeDir("work/folder");
    // Whoever runs the tests, root included: read-only is the mode bits, not what root may do.
    struct Case {
        const char* path;
        BOOL found;
        BYTE attribute;
    };
    const Case cases[] = {
        {"D:\\list.vm", TRUE, CFile::normal},
        {"D:\\locked.vm", TRUE, CFile::readOnly},
        {"D:\\folder", TRUE, CFile::directory},
        {"D:\\missing.vm", FALSE, 0},
        {"Q:\\list.vm", FALSE, 0},
    };
    for (const auto& c : cases) {
        CFileStatus status{};
        ASSERT_EQ(CFile::GetStatus(c.path, status), c.found) << c.path;
        // The attribute is compared only for a path that was found, since a failed GetStatus
        // promises nothing about the structure.
        if (c.found) {
            EXPECT_EQ(status.m_attribute, c.attribute) << c.path;
        }
    }
    CFileStatus status{};
    ASSERT_TRUE(CFile::GetStatus("D:\\list.vm", status));
    EXPECT_EQ(status.m_size, 5);
}

}  // namespace

// The save that never destroys a file: what an archive writes through it reaches the file
// only on Close, a failed open names its cause, and when the disk fills (a real full
// device, or a real file size limit) the old file keeps every byte and no stray file is
// left, in a folder that takes new files and in one that does not; a save in place killed
// midway is undone when the file is next opened.
#include "platform/afx/safe_save.h"

#include "platform/afx/archive.h"
#include "tests/support/file_conditions.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_host.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr UINT kLoad = CFile::modeRead | CFile::shareDenyWrite;

const std::string kOldList("\x02\x00\x01" "A\x01" "B\x00\x43\x00\x01\x00", 11);

class SafeSaveTest : public ::testing::Test {
protected:
    SafeSaveTest() {
        test::mapDrive(temp, 'D', work());
        test::mapDrive(temp, 'E', "/dev");
    }
    std::string work() const { return temp.root() + "/work"; }
    std::string read(const std::string& name) const { return temp.readFile("work/" + name); }

    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& entry : fs::directory_iterator(work())) out.insert(entry.path().filename());
        return out;
    }

    // The cause with which opening a save of path fails, or none.
    static int openCause(LPCSTR path) {
        CSafeSaveFile file;
        CFileException error;
        return file.Open(path, &error) ? CFileException::none : error.m_cause;
    }

    // Saves the bytes through an archive as a document does; the cause it failed with, or none.
    static int save(LPCSTR path, const std::string& bytes) {
        CSafeSaveFile file;
        CFileException error;
        if (!file.Open(path, &error)) return error.m_cause;
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        try {
            ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
            ar.Close();
            file.Close();
        } catch (CFileException* e) {
            file.Abort();
            int cause = e->m_cause;
            e->Delete();
            return cause;
        }
        return CFileException::none;
    }

    void lockFolder() const { fs::permissions(work(), fs::perms::owner_read | fs::perms::owner_exec); }

    test::TempHost temp;
};

TEST_F(SafeSaveTest, AllTheBytesReachTheFileOnlyWhenItCloses) {
    temp.writeFile("work/LIST.VM", kOldList);
    CSafeSaveFile file;
    ASSERT_TRUE(file.Open("D:\\list.vm"));
    CArchive ar(&file, CArchive::store);
    std::string big(2000, 'x');  // more than the archive's buffer
    ar.Write(big.data(), static_cast<UINT>(big.size()));
    ar.Close();
    EXPECT_EQ(read("LIST.VM"), kOldList);
    file.Close();
    EXPECT_EQ(read("LIST.VM"), big);
    EXPECT_EQ(names(), std::set<std::string>{"LIST.VM"}) << "the existing name, found without case, is kept";
}

TEST_F(SafeSaveTest, ASaveNeverClosedLeavesTheOldFile) {
    temp.writeFile("work/LIST.VM", kOldList);
    {
        CSafeSaveFile file;
        ASSERT_TRUE(file.Open("D:\\LIST.VM"));
        file.Write("new", 3);
    }
    EXPECT_EQ(read("LIST.VM"), kOldList);
    EXPECT_EQ(names(), std::set<std::string>{"LIST.VM"});
}

TEST_F(SafeSaveTest, FailuresToOpenComeWithTheirCause) {
    temp.writeFile("work/READONLY.VM", kOldList);
    fs::permissions(work() + "/READONLY.VM", fs::perms::owner_read);
    temp.makeDir("work/FOLDER.VM");
    temp.writeFile("work/HELD.VM", kOldList);
    CFile reader;
    ASSERT_TRUE(reader.Open("D:\\HELD.VM", kLoad));
    // Whoever runs the tests, root included: the read-only file is refused by its mode bits.
    struct Case {
        const char* path;
        int cause;
    };
    const Case cases[] = {
        {"D:\\NOFOLDER\\LIST.VM", CFileException::badPath},
        {"Q:\\LIST.VM", CFileException::badPath},
        {"D:\\READONLY.VM", CFileException::accessDenied},
        {"D:\\FOLDER.VM", CFileException::accessDenied},
        {"D:\\HELD.VM", CFileException::accessDenied},
        {"D:\\NEW.VM", CFileException::none},
    };
    for (const Case& c : cases) EXPECT_EQ(openCause(c.path), c.cause) << c.path;
    EXPECT_EQ(read("READONLY.VM"), kOldList);
    EXPECT_EQ(read("HELD.VM"), kOldList);
    EXPECT_EQ(names(), (std::set<std::string>{"FOLDER.VM", "HELD.VM", "READONLY.VM"}));
}

TEST_F(SafeSaveTest, ReadersAreHeldOffWhileTheSaveRuns) {
    temp.writeFile("work/LIST.VM", kOldList);
    CSafeSaveFile file;
    ASSERT_TRUE(file.Open("D:\\LIST.VM"));
    CFile reader;
    CFileException error;
    EXPECT_FALSE(reader.Open("D:\\LIST.VM", kLoad, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    file.Abort();
    EXPECT_TRUE(reader.Open("D:\\LIST.VM", kLoad));
}

TEST_F(SafeSaveTest, AFullDeviceFailsTheSaveAndStaysADevice) {
    temp.makeDir("work");
    fs::create_symlink("/dev/full", work() + "/LIST.VM");
    const char* const paths[] = {"E:\\full", "D:\\LIST.VM"};
    for (const char* path : paths) {
        EXPECT_EQ(save(path, kOldList), CFileException::diskFull) << path;
        EXPECT_TRUE(fs::is_character_file("/dev/full")) << path;
    }
    EXPECT_TRUE(fs::is_symlink(work() + "/LIST.VM"));
    EXPECT_EQ(names(), std::set<std::string>{"LIST.VM"});
}

struct FullDiskCase {
    const char* name;
    bool folderTakesNewFiles;
    bool fileExists;
    std::string oldList = kOldList;
    std::string newList = std::string(4000, 'n');  // past the limit
};

TEST_F(SafeSaveTest, AFullDiskLeavesTheOldFileWithEveryByteAndNoStrayFile) {
    const FullDiskCase cases[] = {
        {"over a list, beside it", true, true},
        {"a new list", true, false},
        {"over a list, in place", false, true},
        // The record of the old bytes and the new ones, in the state folder, is past the limit.
        {"over a long list, in place", false, true, std::string(900, 'o'), std::string(500, 'n')},
    };
    for (const FullDiskCase& c : cases) {
        std::error_code ignored;
        fs::permissions(work(), fs::perms::owner_all, ignored);
        fs::remove_all(work());
        temp.makeDir("work");
        if (c.fileExists) temp.writeFile("work/LIST.VM", c.oldList);
        if (!c.folderTakesNewFiles) lockFolder();
        int cause;
        {
            test::PermissionsEnforced asAnyUser;
            test::FileSizeLimit fills(1000);
            cause = save("D:\\LIST.VM", c.newList);
        }
        EXPECT_EQ(cause, CFileException::diskFull) << c.name;
        EXPECT_EQ(read("LIST.VM"), c.fileExists ? c.oldList : "<missing>") << c.name;
        EXPECT_EQ(names(), c.fileExists ? std::set<std::string>{"LIST.VM"} : std::set<std::string>{}) << c.name;
    }
}

TEST_F(SafeSaveTest, AFolderThatTakesNoNewFileStillTakesASaveOverItsList) {
    temp.writeFile("work/LIST.VM", std::string(300, 'o'));
    lockFolder();
    {
        test::PermissionsEnforced asAnyUser;
        EXPECT_EQ(save("D:\\LIST.VM", kOldList), CFileException::none);
        EXPECT_EQ(openCause("D:\\OTHER.VM"), CFileException::accessDenied);
    }
    EXPECT_EQ(read("LIST.VM"), kOldList);
    EXPECT_EQ(names(), std::set<std::string>{"LIST.VM"});
}

TEST_F(SafeSaveTest, ASaveInPlaceKilledMidwayIsUndoneWhenTheFileIsNextOpened) {
    const std::string oldList(5000, 'o');
    const std::string newList(8000, 'n');
    temp.writeFile("work/LIST.VM", oldList);
    lockFolder();
    ASSERT_TRUE(test::killedWritingInPlace(work() + "/LIST.VM", newList, 3000));
    ASSERT_EQ(read("LIST.VM"), std::string(3000, 'n') + std::string(2000, 'o')) << "the kill damaged the file";
    CFile reader;
    ASSERT_TRUE(reader.Open("D:\\list.vm", kLoad));
    std::string bytes(6000, '\0');
    bytes.resize(reader.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    EXPECT_EQ(bytes, oldList);
    EXPECT_EQ(names(), std::set<std::string>{"LIST.VM"});
}

}  // namespace

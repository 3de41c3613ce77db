// Replacing a host file: the new contents appear only on commit, the old ones stay on
// abandon, links stay links, permissions stay, a file another holds or a read-only one is
// refused, and a folder that takes no new file is written in place with the old bytes put
// back on failure, or after a kill at the next open. What a killed writer leaves goes at
// the next save; what a running writer has stays. Every case also checks that no stray
// file is left in the folder.
#include "platform/win/kernel/file_replace.h"
#include "platform/win/kernel/save_record_format.h"

#include "tests/support/file_conditions.h"
#include "tests/support/temp_host.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each case, so the host folders in temp are not shared
// between cases. A table inside one case shares them, which is why its rows start with emptyWork
// and, where old bytes were kept, remove that folder at the end.
class FileReplaceTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return temp.root() + "/work/" + name; }
    std::string read(const std::string& name) const { return temp.readFile("work/" + name); }
    void write(const std::string& name, const std::string& bytes) const { temp.writeFile("work/" + name, bytes); }

    // The names in the work folder, links included.
    std::set<std::string> names() const {
        std::set<std::string> out;
        // The iterator lists hidden files too and names a link by itself, not by its target. A
        // leftover temporary such as .velmora-save-... therefore makes a comparison with the
        // expected set fail.
        for (const auto& entry : fs::directory_iterator(temp.root() + "/work")) out.insert(entry.path().filename());
        return out;
    }

    // Needs a begin that returned 0. The bytes go out in one write call, and a short write counts
    // as failure, as does the -1 that a refused replacement has for a descriptor.
    static bool writeBytes(const kernel::FileReplacement& replacement, const std::string& bytes) {
        return ::write(replacement.descriptor(), bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    // Follows links, and gives 0 when the file can't be read by stat, so a missing file compares
    // unequal to a real inode.
    static ino_t inode(const std::string& hostPath) {
        struct stat st {};
        return ::stat(hostPath.c_str(), &st) == 0 ? st.st_ino : 0;
    }

    // The names in Velmora's state folder, where in-place saves keep their records, but for
    // the folder of old bytes kept.
    std::set<std::string> records() const {
        std::set<std::string> out;
        std::error_code ignored;
        // The error_code overload yields an empty range when the state folder does not exist yet,
        // so a case in which no save left a record gets an empty set instead of an exception.
        for (const auto& entry : fs::directory_iterator(temp.state() + "/velmora", ignored)) {
            // This folder stays behind after an undo that kept a copy. Counted as a record, it
            // would break the checks that the record itself has gone.
            if (entry.path().filename() != "old-bytes") out.insert(entry.path().filename());
        }
        return out;
    }

    // Makes the work folder refuse new files, as a folder the user may not write does.
    void lockFolder() const { fs::permissions(temp.root() + "/work", fs::perms::owner_read | fs::perms::owner_exec); }
    // Gives back write permission, so that a case can play another program that creates, renames
    // or deletes files in the folder.
    void unlockFolder() const { fs::permissions(temp.root() + "/work", fs::perms::owner_all); }
    // An empty work folder, for the next case of a table.
    void emptyWork() const {
        std::error_code ignored;
        // Has to come before remove_all: entries can't be deleted from a folder left locked by the
        // previous row. On the first row the folder may not exist, hence the ignored error.
        fs::permissions(temp.root() + "/work", fs::perms::owner_all, ignored);
        fs::remove_all(temp.root() + "/work");
        temp.makeDir("work");
    }

    // Gives the root that holds the work folder, and the state folder below which the records and
    // the kept old bytes are looked up.
    test::TempHost temp;
};

TEST_F(FileReplaceTest, ANewFileAppearsOnlyOnCommit) {
    temp.makeDir("work");
    kernel::FileReplacement replacement;
    ASSERT_EQ(replacement.begin(path("LIST.VM")), 0);
    ASSERT_TRUE(writeBytes(replacement, "new list"));
    EXPECT_EQ(read("LIST.VM"), "<missing>") << "the file is not there before the commit";
    EXPECT_EQ(replacement.commit(), 0);
    EXPECT_EQ(read("LIST.VM"), "new list");
    // Shows that whatever held the new bytes before the commit no longer has a name of its own
    // here.
    EXPECT_EQ(names(), std::set<std::string>{"LIST.VM"});
}

TEST_F(FileReplaceTest, AnExistingFileIsReplacedWholeAndKeepsItsPermissions) {
    write("LIST.VM", "the old contents, longer than the new");
    // Mode 0640 differs from the 0644 that a usual umask gives a new file, so the check after the
    // commit notices a replacement that did not copy the old mode.
    fs::permissions(path("LIST.VM"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    kernel::FileReplacement replacement;
    ASSERT_EQ(replacement.begin(path("LIST.VM")), 0);
    ASSERT_TRUE(writeBytes(replacement, "short"));
    EXPECT_EQ(read("LIST.VM"), "the old contents, longer than the new") << "a reader still sees the old file";
    EXPECT_EQ(replacement.commit(), 0);
    EXPECT_EQ(read("LIST.VM"), "short");
    EXPECT_EQ(fs::status(path("LIST.VM")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(names(), std::set<std::string>{"LIST.VM"});
}

TEST_F(FileReplaceTest, AFileWithTheLongestNameCanBeReplaced) {
    // 255 bytes is the longest file name on the usual Linux file systems. A temporary named by
    // adding to the target's name would go over it and fail with ENAMETOOLONG.
    const std::string name(255, 'x');
    write(name, "old");
    kernel::FileReplacement replacement;
    ASSERT_EQ(replacement.begin(path(name)), 0);
    ASSERT_TRUE(writeBytes(replacement, "new"));
    EXPECT_EQ(replacement.commit(), 0);
    EXPECT_EQ(read(name), "new");
    EXPECT_EQ(names(), std::set<std::string>{name});
}

TEST_F(FileReplaceTest, AbandoningLeavesTheOldFileAndNothingElse) {
    write("LIST.VM", "old");
    {
        // The block ends before the checks, so the destructor also runs on a replacement already
        // abandoned and has to leave the old file as it is.
        kernel::FileReplacement replacement;
        ASSERT_EQ(replacement.begin(path("LIST.VM")), 0);
        ASSERT_TRUE(writeBytes(replacement, "half of a new li"));
        replacement.abandon();
    }
    {
        kernel::FileReplacement forgotten;  // neither committed nor abandoned: the destructor gives it up
        ASSERT_EQ(forgotten.begin(path("OTHER.VM")), 0);
        ASSERT_TRUE(writeBytes(forgotten, "never"));
    }
    EXPECT_EQ(read("LIST.VM"), "old");
    EXPECT_EQ(names(), std::set<std::string>{"LIST.VM"});
}

struct LinkCase {
    const char* name;
    const char* link;    // what LIST.VM leads to (relative to the work folder, or absolute)
    const char* target;  // the file that gets the contents, below the work folder
    // When false, no old file is written and the link dangles; the commit then has to create the
    // target and not put a file in the link's place.
    bool targetExists;
};

TEST_F(FileReplaceTest, ThroughALinkTheFileItLeadsToIsReplacedAndTheLinkStays) {
    const LinkCase cases[] = {
        {"relative link", "lists/real.vm", "lists/real.vm", true},
        {"link to a link", "hop.vm", "lists/real.vm", true},
        {"link leading nowhere yet", "lists/new.vm", "lists/new.vm", false},
    };
    for (const LinkCase& c : cases) {
        emptyWork();
        temp.makeDir("work/lists");
        if (c.targetExists) write(c.target, "old");
        // Made in every row, also where LIST.VM does not pass through it, so the expected names
        // are the same. In the second row the path is LIST.VM, hop.vm, lists/real.vm; in the third
        // hop.vm itself leads nowhere.
        fs::create_symlink("lists/real.vm", path("hop.vm"));
        fs::create_symlink(c.link, path("LIST.VM"));
        kernel::FileReplacement replacement;
        ASSERT_EQ(replacement.begin(path("LIST.VM")), 0) << c.name;
        ASSERT_TRUE(writeBytes(replacement, "new"));
        ASSERT_EQ(replacement.commit(), 0) << c.name;
        EXPECT_TRUE(fs::is_symlink(path("LIST.VM"))) << c.name;
        // A rename onto LIST.VM would have put a plain file here. Comparing the link's text also
        // catches a link made anew with a resolved path.
        EXPECT_EQ(fs::read_symlink(path("LIST.VM")), c.link) << c.name;
        EXPECT_EQ(read(c.target), "new") << c.name;
        EXPECT_EQ(names(), (std::set<std::string>{"LIST.VM", "hop.vm", "lists"})) << c.name;
        std::set<std::string> inLists;
        for (const auto& entry : fs::directory_iterator(path("lists"))) inLists.insert(entry.path().filename());
        // The listing of the work folder shows lists as one name, so a temporary left beside the
        // real target would be seen only here.
        EXPECT_EQ(inLists, std::set<std::string>{fs::path(c.target).filename()}) << c.name;
    }
}

TEST_F(FileReplaceTest, ALinkThatLeadsToItselfIsRefused) {
    temp.makeDir("work");
    fs::create_symlink("LIST.VM", path("LIST.VM"));
    kernel::FileReplacement replacement;
    // Resolving the link comes back to the link without end, which the system reports as ELOOP.
    // The refusal must leave the link itself in place.
    EXPECT_EQ(replacement.begin(path("LIST.VM")), ELOOP);
    EXPECT_EQ(names(), std::set<std::string>{"LIST.VM"});
}

TEST_F(FileReplaceTest, AFileThatCannotBeWrittenIsRefused) {
    write("READONLY.VM", "keep");
    fs::permissions(path("READONLY.VM"), fs::perms::owner_read);
    temp.makeDir("work/FOLDER.VM");
    // Root passes permission checks, so the EACCES expected for the read-only file needs this
    // guard when the tests run as root. It comes after the set-up, which needs no such limits.
    test::PermissionsEnforced asAnyUser;
    struct Case {
        const char* name;
        int error;
    };
    // The folder that holds them would take a new file, so a replacement by rename could succeed
    // on the read-only file. The refusal therefore has to come from a look at the target itself.
    for (const Case& c : {Case{"READONLY.VM", EACCES}, Case{"FOLDER.VM", EISDIR}}) {
        kernel::FileReplacement replacement;
        EXPECT_EQ(replacement.begin(path(c.name)), c.error) << c.name;
        // A refused begin leaves no descriptor behind, so a caller that ignores the error can't
        // write anywhere through it.
        EXPECT_EQ(replacement.descriptor(), -1) << c.name;
    }
    EXPECT_EQ(read("READONLY.VM"), "keep");
    EXPECT_EQ(names(), (std::set<std::string>{"FOLDER.VM", "READONLY.VM"}));
}

TEST_F(FileReplaceTest, AFileAnotherHoldsIsRefused) {
    write("LIST.VM", "old");
    // A reader that denies writers holds a shared lock on its own open of the file.
    int reader = ::open(path("LIST.VM").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // A flock lock belongs to one open of the file, not to the process. The replacement's own open
    // therefore conflicts with this one, although both are in the same process.
    ASSERT_EQ(::flock(reader, LOCK_SH | LOCK_NB), 0);
    kernel::FileReplacement replacement;
    // The answer comes at once: a begin that waited for the lock would hang here, since the reader
    // closes only afterwards.
    EXPECT_EQ(replacement.begin(path("LIST.VM")), EWOULDBLOCK);
    ::close(reader);
    EXPECT_EQ(read("LIST.VM"), "old");
    EXPECT_EQ(names(), std::set<std::string>{"LIST.VM"});
}

TEST_F(FileReplaceTest, WhileReplacingTheFileIsHeldAgainstOthers) {
    write("LIST.VM", "old");
    kernel::FileReplacement replacement;
    ASSERT_EQ(replacement.begin(path("LIST.VM")), 0);
    int reader = ::open(path("LIST.VM").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // A shared lock is refused only while someone holds an exclusive one, so this shows that begin
    // locks the old file itself and not just a temporary beside it.
    EXPECT_NE(::flock(reader, LOCK_SH | LOCK_NB), 0);
    ::close(reader);
    replacement.abandon();
}

TEST_F(FileReplaceTest, AFolderThatTakesNoNewFileIsWrittenInPlace) {
    struct Case {
        const char* name;
        std::string written;
    };
    const Case cases[] = {
        {"shorter", "new"},
        {"longer", std::string(70000, 'n')},  // more than one read of the old bytes
    };
    for (const Case& c : cases) {
        emptyWork();
        // The old file is longer than "new" and shorter than the 70000 bytes of the other row. The
        // first commit must cut it, or 65997 old bytes would follow the new three; the second must
        // let it grow.
        write("LIST.VM", std::string(66000, 'o'));
        ino_t before = inode(path("LIST.VM"));
        lockFolder();
        // Declared before the replacement, so it is destroyed after it, and inside the loop, so
        // the next row's emptyWork runs without it.
        test::PermissionsEnforced asAnyUser;
        kernel::FileReplacement replacement;
        ASSERT_EQ(replacement.begin(path("LIST.VM")), 0) << c.name;
        ASSERT_TRUE(writeBytes(replacement, c.written));
        ASSERT_EQ(replacement.commit(), 0) << c.name;
        EXPECT_EQ(read("LIST.VM"), c.written) << c.name;
        // The same inode proves that the bytes went into the existing file. A rename would have
        // given the name another inode.
        EXPECT_EQ(inode(path("LIST.VM")), before) << c.name;
        EXPECT_EQ(names(), std::set<std::string>{"LIST.VM"}) << c.name;
    }
}

TEST_F(FileReplaceTest, InPlaceTheOldBytesComeBackWhenTheReplacementIsGivenUp) {
    write("LIST.VM", "the old list");
    lockFolder();
    test::PermissionsEnforced asAnyUser;
    kernel::FileReplacement replacement;
    ASSERT_EQ(replacement.begin(path("LIST.VM")), 0);
    // 25 bytes against the 12 of the old list, so an undo that wrote the old bytes back over
    // longer contents without cutting the file would leave a tail.
    ASSERT_TRUE(writeBytes(replacement, "a new list that is longer"));
    replacement.abandon();
    EXPECT_EQ(read("LIST.VM"), "the old list");
    EXPECT_EQ(names(), std::set<std::string>{"LIST.VM"});
}

TEST_F(FileReplaceTest, AFolderThatTakesNoNewFileCannotGetOne) {
    temp.makeDir("work");
    lockFolder();
    test::PermissionsEnforced asAnyUser;
    kernel::FileReplacement replacement;
    // Writing in place needs an existing file. Here there is none and the folder takes none, so
    // nothing is left to try and the folder's own error comes back.
    EXPECT_EQ(replacement.begin(path("LIST.VM")), EACCES);
    EXPECT_TRUE(names().empty());
}

TEST_F(FileReplaceTest, AMissingFolderIsRefused) {
    temp.makeDir("work");
    kernel::FileReplacement replacement;
    // The missing folder is not created on the way: the work folder stays empty.
    EXPECT_EQ(replacement.begin(path("nofolder/LIST.VM")), ENOENT);
    EXPECT_TRUE(names().empty());
}

TEST_F(FileReplaceTest, ADeviceIsWrittenAsItIsAndNotReplaced) {
    temp.makeDir("work");
    fs::create_symlink("/dev/null", path("LIST.VM"));
    kernel::FileReplacement replacement;
    ASSERT_EQ(replacement.begin(path("LIST.VM")), 0);
    ASSERT_TRUE(writeBytes(replacement, "gone"));
    EXPECT_EQ(replacement.commit(), 0);
    // Renaming a regular file over the device's name would take the device away from the whole
    // system, so the bytes have to go to the device itself through the link.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(names(), std::set<std::string>{"LIST.VM"});
}

TEST_F(FileReplaceTest, CommittingTwiceOrUnbegunFails) {
    kernel::FileReplacement replacement;
    // Without a begin there is no open file to commit, hence EBADF. The object stays usable: the
    // begin below succeeds on the same one.
    EXPECT_EQ(replacement.commit(), EBADF);
    temp.makeDir("work");
    ASSERT_EQ(replacement.begin(path("LIST.VM")), 0);
    // No byte was written, and an empty save is still a save: the file has to exist afterwards
    // with no contents. The read helper gives "<missing>" for an absent file, so "" tells the two
    // apart.
    EXPECT_EQ(replacement.commit(), 0);
    // The first commit ended the replacement, so the second finds none open and can't publish
    // anything again.
    EXPECT_EQ(replacement.commit(), EBADF);
    EXPECT_EQ(read("LIST.VM"), "");
}

// A save in another process that has begun and written `written`, and waits there until
// it is told to commit (or is killed).
class RunningSave {
public:
    // Two pipes keep the processes in step. The child sends one byte on report once it has written
    // or failed, and the constructor waits for it; the child then waits on go until the parent
    // closes its end.
    RunningSave(const std::string& hostPath, const std::string& written) {
        int report[2];
        int go[2];
        if (::pipe(report) != 0 || ::pipe(go) != 0) return;
        m_pid = ::fork();
        // The child must drop its own copy of the write end of go. While it held one, the parent's
        // close would not end the pipe and the read below would wait for ever.
        if (m_pid == 0) {
            ::close(report[0]);
            ::close(go[1]);
            test::PermissionsEnforced asAnyUser;
            kernel::FileReplacement replacement;
            bool began = replacement.begin(hostPath) == 0 &&
                         ::write(replacement.descriptor(), written.data(), written.size()) == ssize_t(written.size());
            char state = began ? 'w' : 'f';
            if (::write(report[1], &state, 1) != 1) _exit(2);
            char ignored;
            // Ends on a byte or on end of file, which is how the parent's close arrives. Only an
            // error, such as a signal that interrupts the read, makes it try again.
            while (::read(go[0], &ignored, 1) < 0) {
            }
            // The commit's errno value becomes the exit status. _exit skips the destructors of
            // objects copied by the fork, among them the test's temporary folder, which still
            // belongs to the parent.
            _exit(replacement.commit());
        }
        ::close(report[1]);
        ::close(go[0]);
        m_go = go[1];
        char state = 0;
        // A child that dies before it reports closes its end, so the read gives 0 and the save
        // counts as not writing.
        m_writing = ::read(report[0], &state, 1) == 1 && state == 'w';
        ::close(report[0]);
    }
    // Ends a child that the test did not commit itself, for example after a failed assertion, so
    // none is left waiting on its pipe.
    ~RunningSave() { commit(); }

    bool writing() const { return m_writing; }
    // Lets the save commit, and waits for it: its result.
    int commit() {
        // Holds when no child was started and after an earlier commit, so the destructor neither
        // closes the descriptor twice nor waits for a process already reaped.
        if (m_pid <= 0) return -1;
        ::close(m_go);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        // A child ended by a signal has no exit status and gives -1, which can't be taken for a
        // commit that returned 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_go = -1;
    bool m_writing = false;
};

TEST_F(FileReplaceTest, AnInPlaceSaveKilledAtAnyMomentIsUndoneAtTheNextOpen) {
    const std::string oldBytes(70000, 'o');
    // 80000 new bytes over 70000 old ones: after the last moment the undo has to shorten the file
    // as well as rewrite it.
    const std::string newBytes = std::string(50000, 'n') + std::string(30000, 'N');
    struct Moment {
        const char* name;
        std::size_t written;  // new bytes in the file when the kill comes
    };
    const Moment moments[] = {
        {"recorded, nothing written", 0},
        {"halfway through the new bytes", 40000},
        {"every new byte written, not committed", newBytes.size()},
    };
    for (const Moment& m : moments) {
        emptyWork();
        write("LIST.VM", oldBytes);
        lockFolder();
        ASSERT_TRUE(test::killedWritingInPlace(path("LIST.VM"), newBytes, m.written)) << m.name;
        // At 40000 the file is 40000 'n' followed by the last 30000 'o', so it equals neither
        // version. At 0 it still equals the old bytes and at 80000 the new ones, so the two checks
        // hold for the middle row alone.
        if (m.written == 40000) {
            ASSERT_NE(read("LIST.VM"), oldBytes) << "the kill left the file damaged";
            ASSERT_NE(read("LIST.VM"), newBytes) << "the kill left the file damaged";
        }
        EXPECT_EQ(records().size(), 1u) << m.name;
        // The folder is still locked, so the undo too has to work inside the existing file.
        kernel::undoInterruptedSave(path("LIST.VM"));
        EXPECT_EQ(read("LIST.VM"), oldBytes) << m.name;
        EXPECT_EQ(names(), std::set<std::string>{"LIST.VM"}) << m.name;
        EXPECT_TRUE(records().empty()) << m.name << ": the record is gone once used";
        // Old bytes are kept apart only when they can't go back into the file. Here they did, so
        // there is nothing to tell the user.
        EXPECT_TRUE(kernel::takeKeptOldBytes().empty()) << m.name;
    }
}

TEST_F(FileReplaceTest, AnInPlaceSaveKilledBeforeItsEndLeavesTheFileAsItWas) {
    write("LIST.VM", "the old list");
    lockFolder();
    ASSERT_TRUE(test::killedInChildProcess([&] {
        test::PermissionsEnforced asAnyUser;
        kernel::FileReplacement replacement;
        if (replacement.begin(path("LIST.VM")) == 0) writeBytes(replacement, "a new list, in full");
        // SIGKILL can't be caught, so the replacement's destructor does not run and nothing gets
        // the chance to tidy up.
        std::raise(SIGKILL);
    }));
    EXPECT_EQ(read("LIST.VM"), "the old list");
    // No commit was reached, so there is no record either: in-place bytes written to the
    // descriptor do not touch the file before the commit, and a record is needed only from then
    // on.
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(names(), std::set<std::string>{"LIST.VM"});
}

TEST_F(FileReplaceTest, AnInPlaceSaveKilledDuringItsUndoIsUndoneAtTheNextOpen) {
    const std::string oldBytes(9000, 'o');
    // Shorter than the old bytes, so the last 3000 old bytes are never overwritten and the file
    // keeps its length of 9000.
    const std::string newBytes(6000, 'n');
    write("LIST.VM", oldBytes);
    lockFolder();
    ASSERT_TRUE(test::killedWritingInPlace(path("LIST.VM"), newBytes, newBytes.size()));
    // The first undo put back the old bytes as far as 2000, and was killed there.
    ASSERT_TRUE(test::killedInChildProcess([&] {
        int fd = ::open(path("LIST.VM").c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0 && ::pwrite(fd, oldBytes.data(), 2000, 0) == 2000) std::raise(SIGKILL);
    }));
    // A mix that a save alone can't leave: old bytes, then new, then old. The undo has to
    // recognise it as its own unfinished work; taken for another program's change, it would stay
    // damaged.
    ASSERT_EQ(read("LIST.VM"), std::string(2000, 'o') + std::string(4000, 'n') + std::string(3000, 'o'));
    kernel::undoInterruptedSave(path("LIST.VM"));
    EXPECT_EQ(read("LIST.VM"), oldBytes);
    EXPECT_TRUE(records().empty());
}

// What may become of a file after the in-place save of it was killed, before the next start.
struct AfterTheKill {
    const char* name;
    // Plays the other program. It gets the host path of the file and runs after the folder is
    // unlocked, since some of the changes create or rename files in it.
    std::function<void(const std::string& file)> change;
    const char* left;  // what the file then holds, untouched by the undo; nullptr when gone
};

TEST_F(FileReplaceTest, AFileChangedAfterTheKillIsLeftAloneAndItsOldBytesAreKept) {
    const std::string oldBytes = "the old list, as it was before the save";
    const std::string newBytes = "the new list that the save was writing";
    const std::string newer = "a newer list another program wrote";
    const AfterTheKill cases[] = {
        {"rewritten in place, as cp does",
         [&](const std::string& file) {
             std::ofstream(file, std::ios::binary | std::ios::trunc) << newer;
         },
         "a newer list another program wrote"},
        {"rewritten in place at the same length, its end kept",
         [&](const std::string& file) {
             // Opened without truncation, so three bytes change and the length stays 39. Size and
             // inode still match the interrupted save, and only a comparison of the contents shows
             // the change.
             std::fstream(file, std::ios::binary | std::ios::in | std::ios::out) << "THE";
         },
         "THE new list that the save was writinge"},
        {"deleted and made again",
         [&](const std::string& file) {
             fs::remove(file);
             std::ofstream(file, std::ios::binary) << newer;
         },
         "a newer list another program wrote"},
        {"replaced by a rename",
         [&](const std::string& file) {
             // The new contents arrive under a second name and take over the first, so LIST.VM
             // then has another inode than the one recorded.
             std::ofstream(file + ".new", std::ios::binary) << newer;
             fs::rename(file + ".new", file);
         },
         "a newer list another program wrote"},
        {"deleted", [&](const std::string& file) { fs::remove(file); }, nullptr},
    };
    for (const AfterTheKill& c : cases) {
        emptyWork();
        write("LIST.VM", oldBytes);
        lockFolder();
        ASSERT_TRUE(test::killedWritingInPlace(path("LIST.VM"), newBytes, newBytes.size())) << c.name;
        // 38 new bytes over 39 old ones leave the final 'e' of "save" in place, so the file ends
        // in "writinge".
        ASSERT_EQ(read("LIST.VM"), newBytes + oldBytes.substr(newBytes.size()));
        unlockFolder();  // the folder takes new files again, for the other program
        c.change(path("LIST.VM"));
        kernel::undoInterruptedSave(path("LIST.VM"));
        EXPECT_EQ(read("LIST.VM"), c.left ? c.left : "<missing>") << c.name;
        EXPECT_TRUE(records().empty()) << c.name;
        const std::string kept = temp.state() + "/velmora/old-bytes/LIST.VM.1";
        EXPECT_EQ(temp.readFile("state/velmora/old-bytes/LIST.VM.1"), oldBytes) << c.name;
        // Taking the list also empties it, so a later call reports only what was kept since.
        std::vector<kernel::KeptOldBytes> told = kernel::takeKeptOldBytes();
        ASSERT_EQ(told.size(), 1u) << c.name;
        EXPECT_EQ(told[0].target, path("LIST.VM")) << c.name;
        EXPECT_EQ(told[0].kept, kept) << c.name;
        // A second pass finds no record left, so it must neither keep another copy nor report the
        // same one again.
        kernel::undoInterruptedSaves();
        EXPECT_TRUE(kernel::takeKeptOldBytes().empty()) << c.name << ": the user is told once";
        // Every row expects its copy under the suffix .1, so the copy of the row before has to go
        // first.
        fs::remove_all(temp.state() + "/velmora/old-bytes");
    }
}

TEST_F(FileReplaceTest, AFileMadeAgainUnderTheSameInodeIsLeftAlone) {
    write("LIST.VM", "the old list");
    lockFolder();
    ASSERT_TRUE(test::killedWritingInPlace(path("LIST.VM"), "a new list", 5));
    // Removes the damaged file along with the folder, while the record of the killed save stays in
    // the state folder.
    emptyWork();
    write("LIST.VM", "another list of another user");
    // The file system gave the new file the old one's inode, as ext4 does at once: the
    // record then names it as its own.
    ASSERT_EQ(records().size(), 1u);
    const std::string recordPath = temp.state() + "/velmora/" + *records().begin();
    std::optional<kernel::SaveRecordContents> record = kernel::parseSaveRecord(temp.readFile("state/velmora/" + *records().begin()));
    ASSERT_TRUE(record);
    struct stat st {};
    ASSERT_EQ(::stat(path("LIST.VM").c_str(), &st), 0);
    // Whether the file system hands out the old inode again can't be relied on, so the record is
    // edited to name the new file. With device and inode matching, only the contents can show that
    // this is not the file that was saved.
    record->inode = st.st_ino;
    record->device = st.st_dev;
    std::ofstream(recordPath, std::ios::binary | std::ios::trunc) << kernel::composeSaveRecord(*record);
    kernel::undoInterruptedSave(path("LIST.VM"));
    EXPECT_EQ(read("LIST.VM"), "another list of another user");
    // The undo gives up on the file but not on the bytes, so the user can still find the old list.
    EXPECT_EQ(temp.readFile("state/velmora/old-bytes/LIST.VM.1"), "the old list");
    EXPECT_EQ(kernel::takeKeptOldBytes().size(), 1u);
}

TEST_F(FileReplaceTest, AnUndoPutOffKeepsItsRecordAndLaterStillLeavesANewerFileAlone) {
    struct Case {
        const char* name;
        std::function<std::function<void()>(const std::string& file)> holdOff;  // gives what lets it go
    };
    const Case cases[] = {
        {"another holds the file",
         [](const std::string& file) -> std::function<void()> {
             // The undo needs the file for itself, and this shared lock on another open stands in
             // its way until the returned function closes it.
             int holder = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
             ::flock(holder, LOCK_SH);
             return [holder] { ::close(holder); };
         }},
        {"the file is read-only",
         [](const std::string& file) -> std::function<void()> {
             fs::permissions(file, fs::perms::owner_read);
             return [file] { fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write); };
         }},
        {"its drive is not mounted",
         [this](const std::string&) -> std::function<void()> {
             // Here the whole folder is gone, not just the file. That must not pass for a
             // deletion, which would use up the record: the file may come back with its drive,
             // still damaged.
             fs::rename(temp.root() + "/work", temp.root() + "/unmounted");
             return [this] { fs::rename(temp.root() + "/unmounted", temp.root() + "/work"); };
         }},
    };
    for (const Case& c : cases) {
        // Each obstacle is met twice. Left as the kill left it, the file gets its old bytes at the
        // later undo; rewritten in the meantime, it stays as it is and the old bytes are kept
        // apart.
        for (bool rewritten : {false, true}) {
            emptyWork();
            write("LIST.VM", "the old list");
            lockFolder();
            ASSERT_TRUE(test::killedWritingInPlace(path("LIST.VM"), "a new list, longer", 6)) << c.name;
            // The first six bytes, "a new ", replaced "the ol", and "d list" remains.
            ASSERT_EQ(read("LIST.VM"), "a new d list");
            unlockFolder();
            std::function<void()> letGo = c.holdOff(path("LIST.VM"));
            kernel::undoInterruptedSaves();
            EXPECT_EQ(records().size(), 1u) << c.name << ": the undo waits";
            // Has to come before the reads below: with the folder still renamed, the file would
            // read as missing.
            letGo();
            EXPECT_EQ(read("LIST.VM"), "a new d list") << c.name;
            // Written after the first undo was put off, so the record has to be checked against
            // the file again at the later attempt; a decision remembered from the first would be
            // wrong.
            if (rewritten) write("LIST.VM", "the user's newer list");
            kernel::undoInterruptedSave(path("LIST.VM"));
            EXPECT_EQ(read("LIST.VM"), rewritten ? "the user's newer list" : "the old list") << c.name;
            EXPECT_TRUE(records().empty()) << c.name;
            // A copy is kept just for the rewritten file. Where the old bytes went back into the
            // file itself, there is nothing to report.
            EXPECT_EQ(kernel::takeKeptOldBytes().size(), rewritten ? 1u : 0u) << c.name;
            fs::remove_all(temp.state() + "/velmora/old-bytes");
        }
    }
}

TEST_F(FileReplaceTest, AnInPlaceSaveKilledIsUndoneThroughALinkAndByTheNextSave) {
    temp.makeDir("work");
    write("real.vm", "the old list");
    fs::create_symlink("real.vm", path("LINK.VM"));
    lockFolder();
    ASSERT_TRUE(test::killedWritingInPlace(path("real.vm"), "a new list", 4));
    ASSERT_EQ(read("real.vm"), "a neold list");
    // The record names real.vm, so the link has to be resolved before the records are searched.
    // Looked up as LINK.VM, none would match.
    kernel::undoInterruptedSave(path("LINK.VM"));
    EXPECT_EQ(read("real.vm"), "the old list") << "an open through a link finds the file's record";

    ASSERT_TRUE(test::killedWritingInPlace(path("real.vm"), "a new list", 4));
    {
        // The next save of the file begins from its old bytes, and its own record stands alone.
        test::PermissionsEnforced asAnyUser;
        kernel::FileReplacement replacement;
        ASSERT_EQ(replacement.begin(path("LINK.VM")), 0);
        // begin has to run the undo before it takes the present bytes as the old ones. Otherwise
        // abandoning this save, or losing it to a kill, would bring back the damaged "a neold
        // list".
        EXPECT_EQ(read("real.vm"), "the old list");
        // The old record is used up and the new save has none yet, since it adds its own only at
        // the commit.
        EXPECT_TRUE(records().empty());
        ASSERT_TRUE(writeBytes(replacement, "a new list, in full"));
        ASSERT_EQ(replacement.commit(), 0);
    }
    EXPECT_EQ(read("real.vm"), "a new list, in full");
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(names(), (std::set<std::string>{"LINK.VM", "real.vm"}));
}

TEST_F(FileReplaceTest, ASaveStillRunningIsNeverUndone) {
    temp.makeDir("work");
    write("LIST.VM", "the old list");
    lockFolder();
    // A save in another process that has recorded its bytes and begun to write them.
    int report[2];
    int go[2];
    ASSERT_EQ(::pipe(report), 0);
    ASSERT_EQ(::pipe(go), 0);
    // The record is driven by hand here, not through a FileReplacement, so that the process can
    // stop between the first new bytes and the end of the save. The pipes work as in RunningSave.
    pid_t writer = ::fork();
    if (writer == 0) {
        ::close(report[0]);
        ::close(go[1]);
        int fd = ::open(path("LIST.VM").c_str(), O_RDWR | O_CLOEXEC);
        struct stat st {};
        ::fstat(fd, &st);
        kernel::SaveRecord record;
        char state = record.begin(path("LIST.VM"), st, "the old list", "a new list, being written") == 0 &&
                             ::pwrite(fd, "a new", 5, 0) == 5
                         ? 'w'
                         : 'f';
        if (::write(report[1], &state, 1) != 1) _exit(2);
        char ignored;
        while (::read(go[0], &ignored, 1) < 0) {
        }
        // finish removes the record. Its result is the exit status, which the parent expects to be
        // 0.
        _exit(record.finish());
    }
    ::close(go[0]);
    ::close(report[1]);
    char state = 0;
    // Waits until the record exists and the five bytes are in the file. Without it the undo calls
    // could run too early and pass with nothing to undo.
    ASSERT_EQ(::read(report[0], &state, 1), 1);
    ::close(report[0]);
    ASSERT_EQ(state, 'w');
    // The file looks just as it would after a kill at the fifth byte, so the contents can't
    // decide. Both ways in, for one file and for all records, have to notice that the writer still
    // runs.
    kernel::undoInterruptedSave(path("LIST.VM"));
    kernel::undoInterruptedSaves();
    EXPECT_EQ(read("LIST.VM"), "a newld list");
    EXPECT_EQ(records().size(), 1u);
    ::close(go[1]);
    int status = 0;
    ::waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The running save, and not the undo calls, took the record away when it finished.
    EXPECT_TRUE(records().empty());
}

TEST_F(FileReplaceTest, AnInPlaceSaveWhoseOldBytesCannotBeKeptIsRefused) {
    write("LIST.VM", "the old list");
    lockFolder();
    // A state folder that cannot be made: its parent is a file.
    temp.writeFile("statefile", "");
    // A folder can't be created below a plain file, so there is no place for a record. Without one
    // a kill during the commit would lose the old bytes, so the save is refused at begin.
    setenv("XDG_STATE_HOME", (temp.root() + "/statefile").c_str(), 1);
    test::PermissionsEnforced asAnyUser;
    kernel::FileReplacement replacement;
    EXPECT_EQ(replacement.begin(path("LIST.VM")), EACCES);
    EXPECT_EQ(replacement.descriptor(), -1);
    EXPECT_EQ(read("LIST.VM"), "the old list");
    EXPECT_EQ(names(), std::set<std::string>{"LIST.VM"});
}

TEST_F(FileReplaceTest, TemporariesOfKilledWritersGoAtTheNextSaveInTheirFolder) {
    write("LIST.VM", "the old list");
    write("OTHER.VM", "another list");
    // Started first, so its temporary is already in the folder when the later saves look for
    // leftovers. RUNNING.VM itself does not exist until its commit.
    RunningSave running(path("RUNNING.VM"), "being written");
    ASSERT_TRUE(running.writing());
    auto temporaries = [&] {
        std::set<std::string> out;
        for (const std::string& name : names()) {
            // rfind with position 0 tries the match at the start of the name alone, so this
            // selects names with that prefix.
            if (name.rfind(".velmora-save-", 0) == 0) out.insert(name);
        }
        return out;
    };
    const std::set<std::string> runningOnly = temporaries();
    ASSERT_EQ(runningOnly.size(), 1u);
    // A save killed as it wrote beside its file.
    ASSERT_TRUE(test::killedInChildProcess([&] {
        kernel::FileReplacement replacement;
        if (replacement.begin(path("OTHER.VM")) == 0) writeBytes(replacement, "half a new");
        // Kills the child with its replacement still open, so the temporary beside OTHER.VM keeps
        // its name and has no living owner.
        std::raise(SIGKILL);
    }));
    ASSERT_EQ(temporaries().size(), 2u) << "the killed writer left its temporary, and took no running one's";
    // Saves a file other than the killed writer's: leftovers are found by folder, not by the file
    // they were meant for.
    ASSERT_EQ(kernel::replaceFile(path("LIST.VM"), "the new list"), 0);
    EXPECT_EQ(read("LIST.VM"), "the new list");
    EXPECT_EQ(read("OTHER.VM"), "another list");
    EXPECT_EQ(temporaries(), runningOnly) << "only the running writer's temporary stays";
    // The running save must still own its temporary after the clean-up around it. Had that been
    // removed, there would be nothing to put in place as RUNNING.VM.
    EXPECT_EQ(running.commit(), 0);
    EXPECT_EQ(names(), (std::set<std::string>{"LIST.VM", "OTHER.VM", "RUNNING.VM"}));
}

// The peak of the process's resident memory, in kilobytes.
long peakMemoryKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // VmHWM is the highest resident size so far, given in kB. stol skips the blanks after the
        // colon and stops at the unit; without such a line the result is -1.
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

TEST_F(FileReplaceTest, OnlyTheHeadOfAFileThatIsNoRecordIsRead) {
    temp.makeDir("state/velmora");
    const std::string junk = temp.state() + "/velmora/save-0123456789abcdef";
    int fd = ::open(junk.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    // ftruncate only sets the length, so the file is a hole that reads as zeros. Loading it whole
    // would still take 1 GB of memory.
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);  // 1 GB, none of it on the disk
    ::close(fd);
    // A head that announces more, or less, than the file holds.
    kernel::SaveRecordContents record{path("LIST.VM"), 1, 2, "old", "new"};
    std::string wrongSize = kernel::composeSaveRecord(record);
    // One file is four bytes longer than its head says and the other one byte shorter, so a record
    // counts only when the announced size matches exactly.
    temp.writeFile("state/velmora/save-1111111111111111", wrongSize + "more");
    temp.writeFile("state/velmora/save-2222222222222222", wrongSize.substr(0, wrongSize.size() - 1));
    // The peak never falls again within a process, so one reached by an earlier test could hide a
    // large read here. A process of its own keeps the measurement apart.
    int code = test::inChildProcess([] {
        long before = peakMemoryKb();
        kernel::undoInterruptedSaves();
        // 64 MB leaves room for ordinary allocations and is far below the 1 GB that reading the
        // large file would add.
        return peakMemoryKb() - before < 64 * 1024 ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "the whole file was read";
    EXPECT_TRUE(records().empty()) << "the user's own files that are no records go";
}

// With a state folder shared with another user, that user could plant a record naming a
// file of the victim's, with its inode and its present bytes as the "new" ones.
TEST_F(FileReplaceTest, ARecordOfAnotherUserIsNeverApplied) {
    // The case has to give files to another owner with chown, which an ordinary user may not do.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    write("PROFILE", "the victim's own settings");
    struct stat st {};
    ASSERT_EQ(::stat(path("PROFILE").c_str(), &st), 0);
    // Device, inode and new bytes all match the present file, so by its contents this is the
    // record of a save killed after its last byte. Only the owner speaks against it; applied, it
    // would write "planted commands" into PROFILE.
    kernel::SaveRecordContents planted{path("PROFILE"), st.st_dev, st.st_ino, "planted commands",
                                       "the victim's own settings"};
    // The other user's own folder, open to all, where the variable leads both users.
    const std::string shared = temp.makeDir("state/velmora");
    fs::permissions(shared, fs::perms::all);
    ASSERT_EQ(::chown(shared.c_str(), 65534, 65534), 0);
    const std::string recordPath = temp.writeFile("state/velmora/save-0123456789abcdef", kernel::composeSaveRecord(planted));
    ASSERT_EQ(::chown(recordPath.c_str(), 65534, 65534), 0);
    // Both ways to an undo are tried, as each looks for records: one goes through all of them, the
    // other starts from the file.
    kernel::undoInterruptedSaves();
    kernel::undoInterruptedSave(path("PROFILE"));
    EXPECT_EQ(read("PROFILE"), "the victim's own settings");
    EXPECT_TRUE(fs::exists(recordPath)) << "another user's file is left alone";

    // Even in the user's own state folder, a record of another user's is not taken.
    ASSERT_EQ(::chown(shared.c_str(), ::geteuid(), ::getegid()), 0);
    fs::permissions(shared, fs::perms::owner_all);
    kernel::undoInterruptedSaves();
    EXPECT_EQ(read("PROFILE"), "the victim's own settings");
    // Unlike the user's own files that are no records, which are cleared away, this one stays: it
    // is neither applied nor deleted.
    EXPECT_TRUE(fs::exists(recordPath));
}

}  // namespace

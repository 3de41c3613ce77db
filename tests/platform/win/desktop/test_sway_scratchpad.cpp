/*
 * Checks that a program's window is found in sway's tree by process and title, and is moved to the
 * scratchpad when it is not there yet. Two helpers build the JSON tree that the tests search,
 * either directly through findSwayWindow() or through SwayScratchpad with a recording IPC. The IPC
 * log supplies the tree and the command's answer, and shows which commands were sent.
 */
#include "platform/win/desktop/sway_scratchpad.h"

#include <gtest/gtest.h>

#include "recording_ipc.h"

namespace desktop::test {
namespace {

// sway's tree as GET_TREE gives it, cut down: the hidden output with the scratchpad, and one
// output whose workspace holds another program's window (tiled) and ours (floating), where
// the title of ours is also the title of a window of another process.
std::string tree(const std::string& scratchpadWindows, const std::string& floatingWindows) {
    // The arguments are pasted in as raw JSON: an empty string gives an empty list, and several
    // windows are joined with commas by the caller.
    return R"({"id": 1, "type": "root", "nodes": [
        {"id": 2, "type": "output", "name": "__i3", "nodes": [
            {"id": 3, "type": "workspace", "name": "__i3_scratch", "nodes": [],
             "floating_nodes": [)" + scratchpadWindows + R"(]}]},
        {"id": 4, "type": "output", "name": "HEADLESS-1", "nodes": [
            {"id": 5, "type": "workspace", "name": "1",
             "nodes": [{"id": 6, "type": "con", "pid": 77, "name": "Velmora - wplist", "nodes": []}],
             "floating_nodes": [)" + floatingWindows + R"(]}]}]})";
}

std::string window(int id, int pid, const std::string& title) {
    // The title is not escaped, so it must hold no quotes or backslashes.
    return R"({"id": )" + std::to_string(id) + R"(, "type": "floating_con", "pid": )" + std::to_string(pid) +
           R"(, "name": ")" + title + R"(", "nodes": []})";
}

TEST(FindSwayWindow, FindsTheWindowOfTheProcessByTitle) {
    // Neither condition is enough alone: window 6 has the title but process 77, and window 9 has
    // process 42 but another title. Window 8 meets both.
    const std::string json = tree("", window(9, 42, "About") + "," + window(8, 42, "Velmora - wplist"));
    const auto found = findSwayWindow(json, 42, "Velmora - wplist");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, 8);
    EXPECT_FALSE(found->inScratchpad);
}

TEST(FindSwayWindow, TellsAWindowInTheScratchpad) {
    const auto found = findSwayWindow(tree(window(8, 42, "Velmora - wplist"), ""), 42, "Velmora - wplist");
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->inScratchpad);
}

TEST(FindSwayWindow, NoWindowOfThatProcessAndTitleIsNone) {
    const std::string json = tree("", window(9, 42, "About"));
    EXPECT_FALSE(findSwayWindow(json, 42, "Velmora - wplist"));
    // Here the title exists, but under process 42.
    EXPECT_FALSE(findSwayWindow(json, 43, "About"));
    EXPECT_FALSE(findSwayWindow("not json", 42, "About"));
}

class SwayScratchpadTest : public ::testing::Test {
protected:
    IpcLog ipc;
    // 42 is the process whose windows are looked for, matching the pid given to window() in these
    // tests.
    SwayScratchpad make() { return SwayScratchpad(std::make_unique<RecordingIpc>(ipc), 42); }
};

TEST_F(SwayScratchpadTest, MovesTheShownWindowByItsId) {
    ipc.tree = tree("", window(8, 42, "Velmora - wplist"));
    EXPECT_TRUE(make().putAway("Velmora - wplist"));
    EXPECT_EQ(ipc.commands, std::vector<std::string>{"[con_id=8] move scratchpad"});
}

TEST_F(SwayScratchpadTest, AWindowAlreadyAwayStaysThere) {
    ipc.tree = tree(window(8, 42, "Velmora - wplist"), "");
    EXPECT_TRUE(make().putAway("Velmora - wplist"));
    // Being away already counts as success, and no command is sent for it.
    EXPECT_TRUE(ipc.commands.empty());
}

// tree is the reply to the tree query and answer the reply to the move command; nullopt means that
// no reply came.
struct NotAway {
    const char* name;
    std::optional<std::string> tree;
    std::optional<std::string> answer;
};

class SwayScratchpadNotAway : public SwayScratchpadTest, public ::testing::WithParamInterface<NotAway> {};

TEST_P(SwayScratchpadNotAway, IsFalse) {
    ipc.tree = GetParam().tree;
    ipc.answer = GetParam().answer;
    EXPECT_FALSE(make().putAway("Velmora - wplist"));
}

// The first two rows would have the command succeed, so their false must come from finding no
// window. In NotShownYet the tree still holds process 77's window of the same title, which must
// not be taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwayScratchpadNotAway,
    ::testing::Values(NotAway{"NotShownYet", tree("", ""), R"([{"success": true}])"},
                      NotAway{"NoTree", std::nullopt, R"([{"success": true}])"},
                      NotAway{"Refused", tree("", window(8, 42, "Velmora - wplist")),
                              R"([{"success": false, "error": "No matching node"}])"},
                      NotAway{"NoAnswer", tree("", window(8, 42, "Velmora - wplist")), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace desktop::test

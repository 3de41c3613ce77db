// Message maps of plain command targets: lookup by message, code and id, the most derived
// map first, handlers that decline, and probing for a handler without calling it.
#include "platform/afx/msg_map.h"
#include "platform/win/user/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT ID_ALPHA = 100;
constexpr UINT ID_BETA = 101;
constexpr UINT ID_GAMMA = 102;
constexpr UINT ID_DECLINED = 103;
constexpr UINT IDC_LIST = 200;

class CBaseTarget : public CCmdTarget {
public:
    std::vector<std::string> calls;

    afx_msg void OnAlpha() { calls.push_back("base alpha"); }
    afx_msg void OnBeta() { calls.push_back("base beta"); }
    afx_msg BOOL OnDeclined(UINT nID) {
        calls.push_back("base declined " + std::to_string(nID));
        return TRUE;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
    ON_COMMAND(ID_ALPHA, OnAlpha)
    ON_COMMAND(ID_BETA, OnBeta)
    ON_COMMAND_EX(ID_DECLINED, OnDeclined)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
public:
    afx_msg void OnDerivedBeta() { calls.push_back("derived beta"); }
    afx_msg void OnGamma() { calls.push_back("derived gamma"); }
    afx_msg BOOL OnDerivedDeclined(UINT nID) {
        calls.push_back("derived declined " + std::to_string(nID));
        return FALSE;
    }
    afx_msg void OnListClicked() { calls.push_back("list clicked"); }
    afx_msg void OnListDblClk() { calls.push_back("list double-clicked"); }
    afx_msg void OnListSelChange() { calls.push_back("list selection"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
    ON_COMMAND(ID_BETA, OnDerivedBeta)
    ON_COMMAND(ID_GAMMA, OnGamma)
    ON_COMMAND_EX(ID_DECLINED, OnDerivedDeclined)
    ON_BN_CLICKED(IDC_LIST, OnListClicked)
    ON_LBN_DBLCLK(IDC_LIST, OnListDblClk)
    ON_LBN_SELCHANGE(IDC_LIST, OnListSelChange)
    ON_COMMAND(ID_ALPHA, CBaseTarget::OnAlpha)
END_MESSAGE_MAP()

// A class with a map of its own and no entries adds nothing to its base.
class CEmptyMapTarget : public CDerivedTarget {
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEmptyMapTarget, CDerivedTarget)
END_MESSAGE_MAP()

struct CommandCase {
    UINT nID;
    UINT nCode;
    BOOL handled;
    const char* call;  // nullptr: no handler runs
};

class CmdTargetRouting : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CmdTargetRouting, RunsTheMostDerivedHandlerOnce) {
    const CommandCase& c = GetParam();
    CEmptyMapTarget target;
    EXPECT_EQ(target.OnCmdMsg(c.nID, static_cast<int>(c.nCode), nullptr, nullptr), c.handled);
    std::vector<std::string> expected;
    if (c.call != nullptr) expected.push_back(c.call);
    EXPECT_EQ(target.calls, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CmdTargetRouting,
    ::testing::Values(
        CommandCase{ID_ALPHA, CN_COMMAND, TRUE, "base alpha"},  // named through the base class
        CommandCase{ID_BETA, CN_COMMAND, TRUE, "derived beta"},  // the derived entry hides the base one
        CommandCase{ID_GAMMA, CN_COMMAND, TRUE, "derived gamma"},
        CommandCase{ID_DECLINED, CN_COMMAND, FALSE, "derived declined 103"},  // no fall-back to the base
        CommandCase{IDC_LIST, BN_CLICKED, TRUE, "list clicked"},
        CommandCase{IDC_LIST, LBN_DBLCLK, TRUE, "list double-clicked"},
        CommandCase{IDC_LIST, LBN_SELCHANGE, TRUE, "list selection"},
        CommandCase{IDC_LIST, LBN_KILLFOCUS, FALSE, nullptr},  // a notification nobody maps
        CommandCase{ID_GAMMA, EN_CHANGE, FALSE, nullptr},      // the id alone is not enough
        CommandCase{999, CN_COMMAND, FALSE, nullptr}));

TEST(CmdTarget, ProbingReportsTheHandlerWithoutCallingIt) {
    CDerivedTarget target;
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    EXPECT_TRUE(target.OnCmdMsg(ID_GAMMA, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &target);
    ASSERT_NE(info.pEntry, nullptr);
    EXPECT_EQ(info.pEntry->nID, ID_GAMMA);
    EXPECT_TRUE(target.calls.empty());

    AFX_CMDHANDLERINFO none{nullptr, nullptr};
    EXPECT_FALSE(target.OnCmdMsg(999, CN_COMMAND, nullptr, &none));
    EXPECT_EQ(none.pTarget, nullptr);
}

TEST(CmdTarget, APlainCommandTargetHandlesNothing) {
    CCmdTarget target;
    EXPECT_FALSE(target.OnCmdMsg(ID_ALPHA, CN_COMMAND, nullptr, nullptr));
}

TEST(CmdTarget, FindMessageEntryMatchesIdRanges) {
    const AFX_MSGMAP_ENTRY table[] = {
        {WM_COMMAND, CN_COMMAND, 10, 19, AfxSig_vv, {}},
        {WM_TIMER, 0, 0, 0, AfxSig_vw, {}},
        {0, 0, 0, 0, AfxSig_end, {}},
    };
    EXPECT_EQ(AfxFindMessageEntry(table, WM_COMMAND, CN_COMMAND, 10), &table[0]);
    EXPECT_EQ(AfxFindMessageEntry(table, WM_COMMAND, CN_COMMAND, 19), &table[0]);
    EXPECT_EQ(AfxFindMessageEntry(table, WM_COMMAND, CN_COMMAND, 20), nullptr);
    EXPECT_EQ(AfxFindMessageEntry(table, WM_COMMAND, CN_COMMAND, 9), nullptr);
    EXPECT_EQ(AfxFindMessageEntry(table, WM_TIMER, 0, 0), &table[1]);
    EXPECT_EQ(AfxFindMessageEntry(table, WM_CREATE, 0, 0), nullptr);
}

}  // namespace

// The framework's window object: attached before its first message, handlers found through
// the message map with their arguments unpacked, the window class's own procedure behind
// them, objects for windows that have none, and a failing handler reported, not fatal.
#include "platform/afx/afxwin.h"
#include "platform/afx/exception.h"
#include "tests/support/framework_app.h"
#include "tests/support/harness.h"
#include "tests/support/message_recorder.h"

#include <gtest/gtest.h>

namespace {

using namespace test;
using test::MessageBoxView;
using test::Recorded;

class CProbeWnd : public CWnd {
public:
    std::vector<std::string> seen;
    bool failCreate = false;
    int destroyedObjects = 0;
    // Points to a counter owned by the test, which must outlive the probe. The tests declare the
    // counter first, so it is destroyed last.
    int* postNcDestroyCount = nullptr;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) {
        // lpCreateParams is the tag handed to CreateEx, which must arrive unchanged. It is read as
        // text, so it may not be null.
        seen.push_back(std::string("create ") + static_cast<const char*>(lpCreateStruct->lpCreateParams));
        // Thrown while the window is still being created, after the call has been recorded; the
        // framework has to catch it before it leaves CreateEx.
        if (failCreate) AfxThrowMemoryException();
        return CWnd::OnCreate(lpCreateStruct);
    }
    // Unlike the focus and timer handlers this one doesn't call its base, so WM_SIZE ends here and
    // doesn't reach the class's own procedure.
    afx_msg void OnSize(UINT nType, int cx, int cy) {
        seen.push_back("size " + std::to_string(nType) + " " + std::to_string(cx) + " " + std::to_string(cy));
    }
    afx_msg void OnSetFocus(CWnd* pOldWnd) {
        seen.push_back(std::string("focus from ") + (pOldWnd != nullptr ? "a window" : "nowhere"));
        CWnd::OnSetFocus(pOldWnd);
    }
    afx_msg void OnTimer(UINT nIDEvent) {
        seen.push_back("timer " + std::to_string(nIDEvent));
        CWnd::OnTimer(nIDEvent);
    }
    void PostNcDestroy() override {
        if (postNcDestroyCount != nullptr) ++*postNcDestroyCount;
    }

    DECLARE_MESSAGE_MAP()
};

// The map is what leads a message to its handler, so a new On handler needs an entry here as well.
// PostNcDestroy is a virtual override and needs none.
BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_TIMER()
END_MESSAGE_MAP()

class WndTest : public FrameworkTest {
protected:

    // A top-level window of the recording class, taken over by the probe.
    BOOL createProbe(CProbeWnd& probe, const char* tag = "tag") {
        // The create parameter is a pointer to non-const, hence the cast; OnCreate only reads the
        // tag.
        return probe.CreateEx(0, test::recordingClass(), "probe", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                              nullptr, nullptr, const_cast<char*>(tag));
    }
};

TEST_F(WndTest, TheObjectIsAttachedBeforeTheFirstMessageAndHandlersGetTheirArguments) {
    test::MessageRecorder recorder;
    CProbeWnd probe;
    ASSERT_TRUE(createProbe(probe));
    EXPECT_EQ(CWnd::FromHandlePermanent(probe.m_hWnd), &probe);
    ASSERT_FALSE(probe.seen.empty());
    // CreateEx has only just returned, so this entry shows that the handler ran during the
    // creation, with the object already attached.
    EXPECT_EQ(probe.seen.front(), "create tag");

    probe.seen.clear();
    // As a WORD, -3 is 65533 in the low half of lParam. The handler must get -3 back, so the
    // halves are to be widened as signed numbers.
    probe.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(-3), 40));
    // The handle in wParam reaches the handler as a CWnd pointer, and a zero handle as a null
    // pointer, which the handler has to expect.
    probe.SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(probe.m_hWnd), 0);
    probe.SendMessage(WM_SETFOCUS, 0, 0);
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"size 0 -3 40", "focus from a window", "focus from nowhere"}));

    // Handlers that pass the message on reach the class's own procedure; what no entry
    // handles goes there directly.
    recorder.clear();
    probe.seen.clear();
    probe.SendMessage(WM_TIMER, 9, 0);
    probe.SendMessage(WM_USER + 5, 1, 2);
    EXPECT_TRUE(test::sequenceIs(recorder.of(probe.m_hWnd),
                                            {{WM_TIMER, test::sent, 9}, {WM_USER + 5, test::sent, 1, 2}}));
    EXPECT_EQ(probe.seen, std::vector<std::string>{"timer 9"});
    EXPECT_TRUE(probe.DestroyWindow());
    EXPECT_EQ(probe.m_hWnd, nullptr);
}

TEST_F(WndTest, DestroyingTheWindowDetachesTheObjectAndCallsPostNcDestroyOnce) {
    int count = 0;
    CProbeWnd probe;
    probe.postNcDestroyCount = &count;
    ASSERT_TRUE(createProbe(probe));
    // Kept aside because m_hWnd is cleared by the destruction, and the handle is still needed for
    // the lookup at the end.
    HWND hwnd = probe.m_hWnd;
    // The window is destroyed by its handle, past the object, so detaching must follow from the
    // window's own last message and not from a call on the object.
    DestroyWindow(hwnd);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(probe.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST_F(WndTest, AnObjectDestroyedWithItsWindowTakesTheWindowAlong) {
    HWND hwnd = nullptr;
    {
        CProbeWnd probe;
        ASSERT_TRUE(createProbe(probe));
        hwnd = probe.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WndTest, AFailingCreationHandlerIsReportedAndTheWindowIsNotMade) {
    int count = 0;
    CProbeWnd probe;
    probe.failCreate = true;
    probe.postNcDestroyCount = &count;
    expectMessageBox([](MessageBoxView& box) {
        EXPECT_EQ(box.text(), "アプリケーション内部エラー。"_sj);
        EXPECT_EQ(box.type(), MB_OK | MB_ICONSTOP);
        box.press(IDOK);
    });
    EXPECT_FALSE(createProbe(probe));
    EXPECT_EQ(probe.m_hWnd, nullptr);
    // PostNcDestroy runs once even when creation fails, so cleanup placed there is also reached on
    // this path.
    EXPECT_EQ(count, 1);
}

TEST_F(WndTest, AWindowWithoutAnObjectGetsATemporaryOneUntilIdleTime) {
    HWND plain = CreateWindow(test::recordingClass(), "plain", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr,
                              nullptr, nullptr, nullptr);
    CWnd* first = CWnd::FromHandle(plain);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_hWnd, plain);
    // A second lookup gives the same object, so the pointer may be kept until the temporary map is
    // emptied. FromHandlePermanent doesn't count such an object.
    EXPECT_EQ(CWnd::FromHandle(plain), first);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    CString text;
    first->GetWindowText(text);
    EXPECT_EQ(std::string(text), "plain");
    // From here on the pointer in first is no longer valid and isn't used again.
    CWnd::DeleteTempMap();
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

    CWnd attached;
    EXPECT_TRUE(attached.Attach(plain));
    EXPECT_EQ(CWnd::FromHandle(plain), &attached);
    // Detaching leaves the window alive. Without it the destructor of attached would take the
    // window along, as the test above shows for the probe.
    EXPECT_EQ(attached.Detach(), plain);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    DestroyWindow(plain);
}

TEST_F(WndTest, TheInitialUpdateReachesOnlyDescendantsWithObjects) {
    start<CTestApp>();
    log().clear();
    // The two TRUE arguments ask for all levels of children and for permanent objects only, so a
    // child window that has no object of its own is passed over.
    CWnd::FromHandlePermanent(mainWindow())->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    EXPECT_EQ(log(), std::vector<std::string>{"view initial update"});
    EXPECT_EQ(finish(), 0);
}

}  // namespace

// The parent is a plain recording top-level window, shown so that its controls lay out and
// take input as on screen.
#include "tests/support/control_fixture.h"

#include "platform/win/user/controls/controls.h"

#include <QTest>
#include <QWindow>

#include <map>

namespace test {
namespace {

// The procedure each recorded control had before recordControl replaced it; entries stay until
// TearDown.
std::map<HWND, WNDPROC>& originalProcs() {
    static std::map<HWND, WNDPROC> procs;
    return procs;
}

// Passes each message on whether or not a recorder is current. at() throws for a window with no
// entry, so only recordControl may install this procedure.
LRESULT recordingSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (MessageRecorder* recorder = MessageRecorder::current()) recorder->record(hwnd, message, wParam, lParam);
    return CallWindowProc(originalProcs().at(hwnd), hwnd, message, wParam, lParam);
}

}  // namespace

void ControlFixture::SetUp() {
    HostFixture::SetUp();
    parent = CreateWindow(recordingClass(), "Controls", WS_OVERLAPPED | WS_CAPTION, 20, 20, 420, 320, nullptr,
                          nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    ShowWindow(parent, SW_SHOWNORMAL);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(user::widgetOf(parent)->window()));
    // Drops the messages of creating and showing the parent, so that a test sees only what it
    // causes.
    recorder.clear();
}

void ControlFixture::TearDown() {
    // Goes before the map is cleared: destroying the parent still sends messages to recorded
    // controls, which need their original procedures.
    DestroyWindow(parent);
    originalProcs().clear();
    user::setListBoxCapacityForTesting(0);
    HostFixture::TearDown();
}

HWND ControlFixture::create(LPCSTR className, LPCSTR text, DWORD style, int id, int x, int y, int cx, int cy) {
    HWND control = CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                                reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    EXPECT_NE(control, nullptr) << className;
    return control;
}

void ControlFixture::recordControl(HWND control) {
    // Call this once per control: a second call would store recordingSubclass as the original, and
    // it would then call itself without end.
    originalProcs()[control] = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(control, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&recordingSubclass)));
}

void ControlFixture::click(QWidget* target, QPoint pos, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(target->window()->windowHandle(), Qt::LeftButton, modifiers,
                      target->mapTo(target->window(), pos));
}

void ControlFixture::doubleClick(QWidget* target, QPoint pos) {
    QTest::mouseDClick(target->window()->windowHandle(), Qt::LeftButton, {}, target->mapTo(target->window(), pos));
}

void ControlFixture::key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(target, key, modifiers);
    user::pumpMessages();
}

Expected notification(HWND control, UINT code) {
    // The id is the low word and the code the high one: id 5 with code 1 gives 0x00010005.
    return Expected{WM_COMMAND, sent, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), static_cast<WORD>(code)),
                    reinterpret_cast<LPARAM>(control), nullptr};
}

}  // namespace test

// The fixture of the standard control tests: a shown recording window that gets the
// controls' notifications, controls made in it by class and style, and recording of what a
// control itself is sent.
#pragma once

#include "platform/win/user/qt_windows.h"
#include "tests/support/host_fixture.h"
#include "tests/support/message_recorder.h"

#include <QWidget>

#include <vector>

namespace test {

class ControlFixture : public HostFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A child control of the parent window with WS_CHILD | WS_VISIBLE besides `style`.
    HWND create(LPCSTR className, LPCSTR text, DWORD style, int id, int x = 10, int y = 10, int cx = 160,
                int cy = 120);
    // The WM_COMMAND messages the parent got, in order.
    std::vector<Recorded> notifications() const { return recorder.of(parent, {WM_COMMAND}); }
    // From now on `control` is recorded too, before its own procedure sees each message.
    void recordControl(HWND control);

    // Clicks as a person does: through the top-level window at `pos` of `target`, so that
    // whatever lies on top there takes the click.
    static void click(QWidget* target, QPoint pos, Qt::KeyboardModifiers modifiers = {});
    static void doubleClick(QWidget* target, QPoint pos);
    // A key pressed and released on `target`, then the messages it makes delivered.
    static void key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = {});

    template <typename Widget>
    Widget* widget(HWND control) const {
        return dynamic_cast<Widget*>(user::widgetOf(control));
    }

    MessageRecorder recorder;
    HWND parent = nullptr;
};

// The row of a notification as the parent gets it: WM_COMMAND(MAKEWPARAM(id, code), control).
Expected notification(HWND control, UINT code);

}  // namespace test

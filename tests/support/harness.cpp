/*
 * Runs an application object inside a test and answers the modal windows it opens from a queue the
 * test fills beforehand. SetUp puts a test desktop, bell, working directory and modal observer in
 * place, startApp takes the application through InitInstance, and finish closes it and runs its
 * message loop out. Expectations wait in m_expected, and modalStarted takes them from the front,
 * whichever of those steps opened the window. TearDown finishes an application that still runs,
 * reports the expectations left over and puts the saved state back.
 */
#include "tests/support/harness.h"

#include "platform/afx/winmain.h"
#include "platform/afx/wnd.h"
#include "platform/win/kernel/dos.h"
#include "platform/win/text/cp932.h"
#include "platform/win/user/controls/controls.h"
#include "platform/win/user/dialog.h"
#include "platform/win/user/menu.h"
#include "platform/win/user/window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <filesystem>

namespace test {
void ProgramHarness::SetUp() {
    HostFixture::SetUp();
    user::registerStandardControls();
    kernel::resetDosState();
    m_savedDirectory = std::filesystem::current_path().string();
    std::filesystem::current_path(temp().home());
    m_savedResources = user::programResources();
    desktop = &test::RecordingDesktop::install();
    user::setBellForTesting(&bell);
    // Takes the place of the observer the base SetUp installed, so modal windows reach
    // modalStarted here and not the actions queued in modal.
    host::setModalObserver(this);
}

void ProgramHarness::TearDown() {
    // Comes first because the base TearDown counts windows, and those of a running application
    // would be reported as left behind.
    if (m_app) {
        ADD_FAILURE() << "the test did not finish the application";
        finish();
    }
    reportUnusedExpectations();
    desktop::setDesktopForTesting(nullptr);
    user::setProgramResources(m_savedResources);
    // Leaves the temporary home before the base TearDown resets the host it belongs to.
    std::filesystem::current_path(m_savedDirectory);
    kernel::resetDosState();
    HostFixture::TearDown();
}

void ProgramHarness::reportUnusedExpectations() {
    for (const Expectation& expectation : m_expected) {
        if (const auto* dialog = std::get_if<DialogExpectation>(&expectation)) {
            ADD_FAILURE() << "the dialog \"" << readable(dialog->caption) << "\" never opened";
        } else if (std::holds_alternative<MessageBoxExpectation>(expectation)) {
            ADD_FAILURE() << "an expected message box never opened";
        } else {
            ADD_FAILURE() << "an expected file dialog never opened";
        }
    }
    // Emptied so that a test which calls this itself does not get the same failures again from
    // TearDown.
    m_expected.clear();
}

void ProgramHarness::useResources(const ResourceSet* resources) { user::setProgramResources(resources); }

HWND ProgramHarness::mainWindow() const {
    CWnd* pMainWnd = m_app ? m_app->m_pMainWnd : nullptr;
    return pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr;
}

void ProgramHarness::startApp(std::unique_ptr<CWinApp> app, const std::string& cmdLine, int nCmdShow) {
    // Stored before the start, so that app() and mainWindow() already work in an action that runs
    // while InitInstance has a modal window open.
    m_app = std::move(app);
    // Between the steps the test drives the loop itself; the framework's pre-translation
    // (accelerators, dialog keys of a form) applies to what it delivers.
    m_filter.emplace([](MSG& msg) {
        CWinApp* pApp = AfxGetApp();
        return pApp != nullptr && pApp->PreTranslateMessage(&msg);
    });
    m_initResult = AfxWinStartInstance(m_secondCopy ? user::programInstance() : nullptr, cmdLine.c_str(), nCmdShow);
}

void ProgramHarness::advance(int seconds) {
    // advance(3) pumps at 1000, 2000 and 3000 ms past the present time, so handlers run at each of
    // them and not just at the last. Zero or less does nothing.
    for (int i = 0; i < seconds; ++i) advanceMs(1000);
}

void ProgramHarness::expectMessageBox(std::function<void(MessageBoxView&)> action) {
    m_expected.emplace_back(MessageBoxExpectation{std::move(action)});
}

void ProgramHarness::expectDialog(std::string caption, std::function<void(DialogView&)> action) {
    m_expected.emplace_back(DialogExpectation{std::move(caption), std::move(action)});
}

void ProgramHarness::expectFileDialog(std::function<void(FileDialogView&)> action) {
    m_expected.emplace_back(FileDialogExpectation{std::move(action)});
}

int ProgramHarness::finish() {
    if (!m_app) {
        ADD_FAILURE() << "finish() without start()";
        return -1;
    }
    m_filter.reset();
    // Posted, not sent, so the close is handled inside the loop that AfxWinRunInstance runs. A
    // question asked on closing therefore still meets the expectations queued for it.
    if (HWND hwnd = mainWindow()) PostMessage(hwnd, WM_CLOSE, 0, 0);
    int code = AfxWinRunInstance(m_initResult);
    m_app.reset();
    return code;
}

void ProgramHarness::modalStarted(HWND window, host::ModalKind kind) {
    opened(window);
    bool box = kind == host::ModalKind::MessageBox;
    bool fileDialog = kind == host::ModalKind::Dialog && isFileDialog(window);
    std::string what = box          ? "message box \"" + readable(MessageBoxView(window).text()) + "\""
                       : fileDialog ? "file dialog \"" + readable(windowText(window)) + "\""
                                    : "dialog \"" + readable(windowText(window)) + "\"";
    // An unexpected window is cancelled as well as reported, since its modal loop would otherwise
    // wait for input that nobody gives.
    if (m_expected.empty()) {
        ADD_FAILURE() << "unexpected " << what;
        cancel(window);
        return;
    }
    // Taken off the queue before its action runs, because the action may open another modal window
    // and re-enter this method. With a dialog and then a message box expected, a click in the
    // dialog's action that raises the box finds the box's expectation in front.
    Expectation next = std::move(m_expected.front());
    m_expected.pop_front();
    // The kind has to match, and for a dialog also the caption, compared with the window's
    // unconverted text. An expectation that does not match is used up all the same.
    if (auto* expected = std::get_if<MessageBoxExpectation>(&next); expected && box) {
        MessageBoxView view(window);
        expected->action(view);
    } else if (auto* dialog = std::get_if<DialogExpectation>(&next);
               dialog && kind == host::ModalKind::Dialog && dialog->caption == windowText(window)) {
        DialogView view(window);
        dialog->action(view);
    } else if (auto* file = std::get_if<FileDialogExpectation>(&next); file && fileDialog) {
        FileDialogView view(window);
        file->action(view);
    } else {
        ADD_FAILURE() << "the " << what << " opened where the test expected another";
        cancel(window);
    }
}

void ProgramHarness::idle() { failWaiting(); }

}  // namespace test

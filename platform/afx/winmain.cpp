#include "platform/afx/winmain.h"

#include "platform/afx/safe_save.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"
#include "platform/win/host/termination.h"
#include "platform/win/kernel/dos.h"
#include "platform/win/kernel/file_replace.h"
#include "platform/win/kernel/instance_lock.h"
#include "platform/win/text/cp932.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/resources.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

CString commandLineWord(const char* arg) {
    std::error_code ec;
    std::filesystem::path path(arg);
    if (std::filesystem::exists(path, ec)) {
        std::filesystem::path absolute = std::filesystem::absolute(path, ec).lexically_normal();
        if (auto dosPath = kernel::hostToDosPath(absolute.string())) return dosPath->c_str();
    }
    if (auto text = text::utf8ToCp932(arg)) return text->c_str();
    return arg;
}

void closeMainWindow() {
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != nullptr && pMainWnd->IsWindowEnabled()) {
        pMainWnd->PostMessage(WM_CLOSE);
    } else {
        ::PostQuitMessage(0);
    }
}

// The first code the process runs, before the libraries' own start-up (from the executable's
// pre-initialization array): from here on a signal to end the program ends it through its
// exit step. Only the loading of the program itself comes earlier.
void holdEarly(int, char**, char**) { host::holdTerminationRequests(); }
[[gnu::used, gnu::section(".preinit_array")]] void (*const g_holdEarly)(int, char**, char**) = holdEarly;

}  // namespace

CString AfxCommandLineOf(int argc, char** argv) {
    CString cmdLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) cmdLine += ' ';
        cmdLine += commandLineWord(argv[i]);
    }
    return cmdLine;
}

void AfxHandleTerminationRequests(BOOL bEnable) {
    host::onTerminationRequest(bEnable ? closeMainWindow : std::function<void()>());
}

BOOL AfxWinStartInstance(HINSTANCE hPrevInstance, LPCSTR lpCmdLine, int nCmdShow) {
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || !AfxWinInit(user::programInstance(), hPrevInstance, lpCmdLine, nCmdShow)) return FALSE;
    // Saves of an earlier run that a kill or a crash cut short are finished before any
    // file is read.
    kernel::finishInterruptedSaves();
    AfxReportKeptOldBytes();
    AfxHandleTerminationRequests(TRUE);
    return pApp->InitInstance();
}

int AfxWinRunInstance(BOOL bStarted) {
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr) return -1;
    if (bStarted) pApp->Run();
    int nReturnCode = pApp->ExitInstance();
    AfxHandleTerminationRequests(FALSE);
    if (CWnd* pMainWnd = pApp->m_pMainWnd) pMainWnd->DestroyWindow();
    return nReturnCode;
}

int AfxWinMain(int argc, char** argv) {
    host::holdTerminationRequests();
    user::initHost(argc, argv);
    HINSTANCE hPrevInstance = kernel::otherInstanceRunning(static_cast<LPCSTR>(AfxGetModuleTitle()))
                                  ? user::programInstance()
                                  : nullptr;
    return AfxWinRunInstance(AfxWinStartInstance(hPrevInstance, AfxCommandLineOf(argc, argv), SW_SHOWNORMAL));
}

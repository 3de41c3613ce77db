#include "platform/afx/winmain.h"

#include "platform/afx/frame_wnd.h"
#include "platform/afx/safe_save.h"
#include "platform/afx/view.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"
#include "platform/win/host/next_request.h"
#include "platform/win/host/termination.h"
#include "platform/win/kernel/dos.h"
#include "platform/win/kernel/file_replace.h"
#include "platform/win/kernel/system_folders.h"
#include "platform/win/kernel/instance_lock.h"
#include "platform/win/text/cp932.h"
#include "platform/win/user/display_probe.h"
#include "platform/win/user/outside_click.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/resources.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// The host file an argument names: as it stands, or, for "~/..." that does not stand, under
// the home folder, as a shell would have made it (a desktop entry's Exec line has no shell).
std::filesystem::path hostPathOf(std::string_view arg) {
    std::error_code ec;
    std::filesystem::path path(arg);
    if (!std::filesystem::exists(path, ec) && arg.starts_with("~/")) path = kernel::homeDirectory() + std::string(arg.substr(1));
    return path;
}

CString commandLineWord(const char* arg) {
    std::error_code ec;
    std::filesystem::path path = hostPathOf(arg);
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

void clickInActiveView(UINT nIDButton) {
    auto* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CView* pView = pFrame != nullptr ? pFrame->GetActiveView() : nullptr;
    if (pView == nullptr) return;
    if (HWND button = ::GetDlgItem(pView->m_hWnd, static_cast<int>(nIDButton))) user::postOutsideClick(button);
}

std::unique_ptr<host::NextService>& nextService() {
    static std::unique_ptr<host::NextService> service;
    return service;
}

// The program's name and version as its version block gives them: "VELMORA 1.0.001".
std::string versionText() {
    std::string name, version;
    if (const ResourceSet* resources = user::programResources()) {
        for (const auto& [key, value] : resources->version.strings) {
            if (std::string_view(key) == "ProductName") name = value;
            if (std::string_view(key) == "ProductVersion") version = value;
        }
    }
    return name + " " + version;
}

// The name the program was started by, for its messages on standard error.
std::string programName(char** argv) { return std::filesystem::path(argv[0]).filename().string(); }

// A whole command line of one option, answered without a display; nullopt for any other.
std::optional<int> answerOption(int argc, char** argv, const AfxCommandOptions& options) {
    if (argc != 2) return std::nullopt;
    const std::string_view option = argv[1];
    if (option == "--help") {
        std::fputs(options.pszUsage, stdout);
        return 0;
    }
    if (option == "--version") {
        std::printf("%s\n", versionText().c_str());
        return 0;
    }
    if (option == "--next") {
        const host::NextCallResult result = host::callNext(std::chrono::seconds(5));
        if (!result.done) std::fprintf(stderr, "%s: %s\n", programName(argv).c_str(), result.error.c_str());
        // The bus library's own thread can still be reading a late message while the
        // process's statics go, and would complain on standard error; the call is over and
        // nothing is left to tidy, so the process ends here.
        std::fflush(nullptr);
        std::_Exit(result.done ? 0 : 1);
    }
    return std::nullopt;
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

BOOL AfxServeNextRequests(UINT nIDButton, BOOL bEnable) {
    nextService().reset();
    if (bEnable) nextService() = host::serveNextRequests([nIDButton] { clickInActiveView(nIDButton); });
    return nextService() != nullptr;
}

int AfxWinMain(int argc, char** argv, const ResourceSet& resources, const AfxCommandOptions& options) {
    user::setProgramResources(&resources);
    host::holdTerminationRequests();
    if (auto answered = answerOption(argc, argv, options)) return *answered;
    if (auto missing = user::missingDisplay()) {
        std::fprintf(stderr, "%s: %s\n", programName(argv).c_str(), missing->c_str());
        return 1;
    }
    user::initHost(argc, argv);
    HINSTANCE hPrevInstance = kernel::otherInstanceRunning(static_cast<LPCSTR>(AfxGetModuleTitle()))
                                  ? user::programInstance()
                                  : nullptr;
    BOOL bStarted = AfxWinStartInstance(hPrevInstance, AfxCommandLineOf(argc, argv), SW_SHOWNORMAL);
    // Only the first copy answers; a second one ends as soon as its loop starts.
    if (bStarted && hPrevInstance == nullptr) AfxServeNextRequests(options.nIDNextButton, TRUE);
    int nReturnCode = AfxWinRunInstance(bStarted);
    AfxServeNextRequests(options.nIDNextButton, FALSE);
    return nReturnCode;
}

// The framework's process entry: takes the program's resources, records the launch
// parameters, runs the application object's start-up and message loop, and returns the
// program's exit code.
#pragma once

#include "platform/afx/afx_string.h"
#include "platform/win/user/resources.h"

// What the program tells the framework's entry about its command line: the text of
// --help, and the button of the main window's view that --next clicks in the running copy.
struct AfxCommandOptions {
    const char* pszUsage;
    UINT nIDNextButton;
};

// The entry. The program's resources are its module's, handed over before anything else,
// as the loader gave a program its executable's resources. A command line of only --help, --version or --next is answered here without a
// display (exit 0, or 1 with a message on standard error); any other is the program's own.
// Where no display can be opened and none is needed, it says so and returns 1 before the
// previous-instance test, so that it holds nothing another copy would wait for.
int AfxWinMain(int argc, char** argv, const ResourceSet& resources, const AfxCommandOptions& options);

// The two halves of a run of the current application, for the entry and for tests that run
// an application in-process. Start: records the launch parameters (AfxWinInit), lets
// termination requests close the main window, and returns what InitInstance returned.
BOOL AfxWinStartInstance(HINSTANCE hPrevInstance, LPCSTR lpCmdLine, int nCmdShow);
// The rest: the message loop when start-up succeeded, then the exit step; a main window
// still there (the loop ended by a quit request) is destroyed. Returns the exit code.
int AfxWinRunInstance(BOOL bStarted);

// The command line of a launch: the arguments after the program's name joined by blanks,
// each one that names an existing host file or folder (a leading "~/" meaning the home
// folder, as in a shell) given in its drive-letter form, the others in code page 932.
CString AfxCommandLineOf(int argc, char** argv);

// While enabled, SIGTERM, SIGINT, SIGHUP and the end of the desktop session close the main
// window as its Close does (one that came earlier in the start-up does so once the loop runs); while a modal dialog or message box is open they end the message loops
// instead, and the main window goes when the run is over.
void AfxHandleTerminationRequests(BOOL bEnable);

// While enabled, `--next` from outside (over the session bus, see next_request.h) clicks the
// button nIDButton of the main window's active view, from the message loop. FALSE when it
// cannot be served: no session bus, or another process holds the name.
BOOL AfxServeNextRequests(UINT nIDButton, BOOL bEnable);

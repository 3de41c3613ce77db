// The framework's process entry: records the launch parameters, runs the application
// object's start-up and message loop, and returns the program's exit code.
#pragma once

#include "platform/afx/afx_string.h"

int AfxWinMain(int argc, char** argv);

// The two halves of a run of the current application, for the entry and for tests that run
// an application in-process. Start: records the launch parameters (AfxWinInit), lets
// termination requests close the main window, and returns what InitInstance returned.
BOOL AfxWinStartInstance(HINSTANCE hPrevInstance, LPCSTR lpCmdLine, int nCmdShow);
// The rest: the message loop when start-up succeeded, then the exit step; a main window
// still there (the loop ended by a quit request) is destroyed. Returns the exit code.
int AfxWinRunInstance(BOOL bStarted);

// The command line of a launch: the arguments after the program's name joined by blanks,
// each one that names an existing host file or folder given in its drive-letter form, the
// others in code page 932.
CString AfxCommandLineOf(int argc, char** argv);

// While enabled, SIGTERM, SIGINT, SIGHUP and the end of the desktop session close the main
// window as its Close does (one that came earlier in the start-up does so once the loop runs); while a modal dialog or message box is open they end the message loops
// instead, and the main window goes when the run is over.
void AfxHandleTerminationRequests(BOOL bEnable);

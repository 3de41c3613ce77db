// The seam between the program's modal UI and whoever answers it: the user on a real
// display, or a test acting as the user when a dialog, message box or file dialog opens.
#pragma once

#include "platform/win/win_types.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

enum class ModalKind { Dialog, MessageBox, FileDialog };

// What a file dialog asks: texts and options exactly as the caller passed them.
struct FileDialogRequest {
    bool save = false;
    HWND owner = nullptr;
    std::string title;                                         // code page 932
    std::vector<std::pair<std::string, std::string>> filters;  // {name, pattern}, code page 932
    int filterIndex = 1;                                       // 1-based, the one selected
    std::string proposedName;                                  // code page 932, may be empty
    std::string defaultExt;                                    // without the dot, may be empty
    DWORD flags = 0;                                           // OFN_*
    std::string initialHostDir;                                // the folder the dialog shows
};

// What the user did in a file dialog: the name typed or picked (a host path, absolute or
// relative to the folder shown, possibly without an extension) and the filter in use.
struct FileDialogAnswer {
    std::string hostPath;
    int filterIndex = 1;
};

class ModalObserver {
public:
    virtual ~ModalObserver() = default;
    // A modal dialog or message box is on screen and its loop is about to wait for input.
    virtual void modalStarted(HWND window, ModalKind kind) = 0;
    // A file dialog opens; nullopt is Cancel. The platform then checks the answer (must
    // exist, default extension, the replace question) as the real dialog would.
    virtual std::optional<FileDialogAnswer> fileDialog(const FileDialogRequest& request) = 0;
    // True puts the real file dialog on the screen instead of asking fileDialog; the
    // observer acts in it when modalStarted reports its window as a FileDialog.
    virtual bool showsFileDialog(const FileDialogRequest&) { return false; }
    // A message loop has nothing to do and the clock does not move by itself: without an
    // answer here it would wait forever, so the observer must act (or fail the test).
    virtual void idle() = 0;
};

// nullptr (the default) means a real user on a real display.
void setModalObserver(ModalObserver* observer);
ModalObserver* modalObserver();

}  // namespace host

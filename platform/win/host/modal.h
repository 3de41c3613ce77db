// The seam between the program's modal UI and whoever answers it: the user on a real
// display, or a test acting as the user when a dialog (the file dialogs among them) or a
// message box opens.
#pragma once

#include "platform/win/win_types.h"

namespace host {

enum class ModalKind { Dialog, MessageBox };

class ModalObserver {
public:
    virtual ~ModalObserver() = default;
    // A modal dialog or message box is on screen and its loop is about to wait for input.
    virtual void modalStarted(HWND window, ModalKind kind) = 0;
    // A message loop has nothing to do and the clock does not move by itself: without an
    // answer here it would wait forever, so the observer must act (or fail the test).
    virtual void idle() = 0;
};

// nullptr (the default) means a real user on a real display.
void setModalObserver(ModalObserver* observer);
ModalObserver* modalObserver();

}  // namespace host

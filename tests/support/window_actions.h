// Acting on the program's windows as a person would: clicks, list and combo picks, typing,
// keys and menus, and views of the dialogs, message boxes and file dialogs a test meets.
// Texts read from windows are code page 932, as the program holds them. Text typed with
// typeInto is UTF-8, as the test's source is written; the edit receives it as keystrokes.
#pragma once

#include "platform/win/user/message_box.h"
#include "platform/win/user/window.h"

#include <Qt>

#include <string>
#include <string_view>
#include <vector>

namespace test {

// Keeps every beep, in order.
class RecordingBell final : public user::Bell {
public:
    void ring(UINT type) override { rings.push_back(type); }
    std::vector<UINT> rings;
};

// A code page 932 text as a test's output shows it.
std::string readable(const std::string& cp932);
// The text of a window (code page 932).
std::string windowText(HWND hwnd);
// The first top-level window with this caption (code page 932), or nullptr.
HWND findWindowByCaption(std::string_view caption);

// Acting as a person would; each action ends by delivering the messages it caused.
// A click with the left mouse button on a control.
void click(HWND control);
// A click on entry `index` of a list box, with Ctrl or Shift for extended selections.
void selectListEntry(HWND list, int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A click on the first entry, then Ctrl+clicks on the others.
void selectListEntries(HWND list, const std::vector<int>& indices);
void doubleClickListEntry(HWND list, int index);
// Opens the drop-down list of a combo box and clicks entry `index`.
void pickCombo(HWND combo, int index);
// Puts the focus in the edit and types the UTF-8 text; with `replace`, the edit's text is
// selected first, so the typing replaces it.
void typeInto(HWND edit, std::string_view utf8, bool replace = true);
// A key pressed and released on a window, or where the keyboard is: an open menu, else the
// window with the focus.
void pressKey(HWND window, UINT virtualKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void pressKey(UINT virtualKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Picks a menu item from a window's menu bar, opening the pop-ups on the way: by command
// id, or by the stored texts (code page 932, mnemonics included) from the bar down.
// False when there is no such item or it is disabled.
bool pickMenuItem(HWND window, UINT id);
bool pickMenu(HWND window, const std::vector<std::string>& path);
// Saves a picture of the whole window (frame, menu bar and client area) as a PNG file.
bool grabToPng(HWND hwnd, const std::string& path);

// The window the window system gives the keys to, as a window of ours; nullptr when none.
HWND keyboardWindow();
// A key pressed and released as the window system delivers it: to the window that has the
// keyboard, and not at all when Qt holds that window blocked behind a modal one.
void pressKeyOnScreen(UINT virtualKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A message box as the test finds it when it opens.
class MessageBoxView {
public:
    explicit MessageBoxView(HWND box) : m_box(box) {}

    HWND hwnd() const { return m_box; }
    std::string text() const;
    std::string caption() const { return windowText(m_box); }
    UINT type() const { return user::messageBoxType(m_box); }
    HWND owner() const { return GetWindow(m_box, GW_OWNER); }
    // Clicks the button with this id (IDOK, IDYES ...).
    void press(int buttonId) const;

private:
    HWND m_box;
};

// A dialog as the test acts in it when it opens; ids are those of its controls.
class DialogView {
public:
    explicit DialogView(HWND dialog) : m_dialog(dialog) {}

    HWND hwnd() const { return m_dialog; }
    std::string caption() const { return windowText(m_dialog); }
    HWND item(int id) const { return GetDlgItem(m_dialog, id); }
    std::string itemText(int id) const { return windowText(item(id)); }

    void click(int id) const { test::click(item(id)); }
    void selectListEntry(int id, int index) const { test::selectListEntry(item(id), index); }
    void selectListEntries(int id, const std::vector<int>& indices) const {
        test::selectListEntries(item(id), indices);
    }
    void doubleClickListEntry(int id, int index) const { test::doubleClickListEntry(item(id), index); }
    void pickCombo(int id, int index) const { test::pickCombo(item(id), index); }
    void typeInto(int id, std::string_view utf8, bool replace = true) const {
        test::typeInto(item(id), utf8, replace);
    }
    // A key on the control with the focus.
    void pressKey(UINT virtualKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        test::pressKey(virtualKey, modifiers);
    }

private:
    HWND m_dialog;
};

// An open or save dialog as the test acts in it when it opens.
class FileDialogView : public DialogView {
public:
    using DialogView::DialogView;

    // The text of the file name line.
    std::string name() const;
    // The directory shown over the directory list, as c:\lists.
    std::string directory() const;
    // The entries of the file list, of the directory list, and of the two drop-down boxes.
    std::vector<std::string> files() const;
    std::vector<std::string> directories() const;
    std::vector<std::string> fileTypes() const;
    std::vector<std::string> drives() const;
    // Types the UTF-8 name into the file name line and presses Enter there.
    void enterName(std::string_view utf8) const;
    // Closes the dialog as the window manager's close button does.
    void close() const;
    // True until the dialog has ended, with OK or Cancel.
    bool isOpen() const { return IsWindow(hwnd()) && IsWindowVisible(hwnd()); }
};

// True for the open and save dialogs, known by their controls whatever their title.
bool isFileDialog(HWND window);

}  // namespace test

#include "tests/support/window_actions.h"

#include "platform/win/commdlg/file_dialog_template.h"
#include "platform/win/text/cp932.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/controls/controls.h"
#include "platform/win/user/dialog.h"
#include "platform/win/user/menu.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QListView>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace test {
namespace {

struct KeyMapping {
    UINT vk;
    Qt::Key key;
};

constexpr KeyMapping kKeys[] = {
    {VK_BACK, Qt::Key_Backspace}, {VK_TAB, Qt::Key_Tab},      {VK_RETURN, Qt::Key_Return},
    {VK_ESCAPE, Qt::Key_Escape},  {VK_SPACE, Qt::Key_Space},  {VK_PRIOR, Qt::Key_PageUp},
    {VK_NEXT, Qt::Key_PageDown},  {VK_END, Qt::Key_End},      {VK_HOME, Qt::Key_Home},
    {VK_LEFT, Qt::Key_Left},      {VK_UP, Qt::Key_Up},        {VK_RIGHT, Qt::Key_Right},
    {VK_DOWN, Qt::Key_Down},      {VK_INSERT, Qt::Key_Insert}, {VK_DELETE, Qt::Key_Delete},
};

Qt::Key qtKeyOf(UINT vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return static_cast<Qt::Key>(vk);
    if (vk >= VK_F1 && vk < VK_F1 + 24) return static_cast<Qt::Key>(Qt::Key_F1 + static_cast<int>(vk - VK_F1));
    for (const KeyMapping& m : kKeys) {
        if (m.vk == vk) return m.key;
    }
    ADD_FAILURE() << "no Qt key for virtual key " << vk;
    return Qt::Key_unknown;
}

QWidget* widgetFor(HWND hwnd, const char* what) {
    QWidget* widget = user::widgetOf(hwnd);
    if (widget == nullptr) ADD_FAILURE() << what << ": no such window";
    return widget;
}

template <typename View>
View* viewOf(HWND hwnd, const char* what) {
    auto* view = dynamic_cast<View*>(user::widgetOf(hwnd));
    if (view == nullptr) ADD_FAILURE() << what << ": not a list of the expected kind";
    return view;
}

QPoint rowCenter(QAbstractItemView* view, int row) {
    return view->visualRect(view->model()->index(row, 0)).center();
}

// The command id of the item at the end of `path` in `menu`, or -1.
long long findMenuItem(HMENU menu, const std::vector<std::string>& path, std::size_t level) {
    if (level == path.size()) return -1;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[256];
        int length = GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (std::string(text, static_cast<std::size_t>(length)) != path[level]) continue;
        if (HMENU sub = GetSubMenu(menu, i)) return findMenuItem(sub, path, level + 1);
        return level + 1 == path.size() ? GetMenuItemID(menu, i) : -1;
    }
    return -1;
}

// Ends a modal window as Escape or Close would: a dialog or box with IDCANCEL, a file
// dialog through its Close.
}  // namespace

std::string readable(const std::string& cp932) { return text::cp932ToUtf8(cp932).value_or(cp932); }

std::string windowText(HWND hwnd) {
    std::string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)), '\0');
    GetWindowText(hwnd, text.data(), static_cast<int>(text.size()) + 1);
    return text;
}

HWND findWindowByCaption(std::string_view caption) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        HWND hwnd = user::handleOf(top);
        bool topLevel = hwnd != nullptr && (GetWindowLong(hwnd, GWL_STYLE) & static_cast<LONG>(WS_CHILD)) == 0;
        if (topLevel && windowText(hwnd) == caption) return hwnd;
    }
    return nullptr;
}

void click(HWND control) {
    if (QWidget* widget = widgetFor(control, "click")) QTest::mouseClick(widget, Qt::LeftButton);
    user::pumpMessages();
}

void selectListEntry(HWND list, int index, Qt::KeyboardModifiers modifiers) {
    if (auto* view = viewOf<QListView>(list, "selectListEntry")) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, rowCenter(view, index));
    }
    user::pumpMessages();
}

void selectListEntries(HWND list, const std::vector<int>& indices) {
    for (std::size_t i = 0; i < indices.size(); ++i) {
        selectListEntry(list, indices[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    }
}

void doubleClickListEntry(HWND list, int index) {
    if (auto* view = viewOf<QListView>(list, "doubleClickListEntry")) {
        QPoint at = rowCenter(view, index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    user::pumpMessages();
}

void pickCombo(HWND combo, int index) {
    if (auto* box = dynamic_cast<QComboBox*>(user::widgetOf(combo))) {
        box->showPopup();
        QAbstractItemView* list = box->view();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rowCenter(list, index));
    } else {
        ADD_FAILURE() << "pickCombo: not a combo box";
    }
    user::pumpMessages();
}

void typeInto(HWND edit, std::string_view utf8, bool replace) {
    SetFocus(edit);
    QWidget* widget = widgetFor(edit, "typeInto");
    if (widget == nullptr) return;
    if (replace) {
        // Home, then Shift+End: the whole text selected, as a person selects it.
        QTest::keyClick(widget, Qt::Key_Home);
        QTest::keyClick(widget, Qt::Key_End, Qt::ShiftModifier);
    }
    // Each key is delivered before the next: keys the window layer queues and text that
    // reaches the edit at once must keep their order.
    user::pumpMessages();
    for (QChar ch : QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()))) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(widget, static_cast<char>(ch.unicode()));
        } else {
            // A character no key of a US keyboard types arrives as text alone, as from an input method.
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        user::pumpMessages();
    }
}

void pressKey(HWND window, UINT virtualKey, Qt::KeyboardModifiers modifiers) {
    if (QWidget* widget = widgetFor(window, "pressKey")) {
        // The keyboard is the active window's: a menu closed last may still hold it.
        QWidget* top = widget->window();
        if (QApplication::activeWindow() != top) QApplication::setActiveWindow(top);
        QTest::keyClick(widget, qtKeyOf(virtualKey), modifiers);
    }
    user::pumpMessages();
}

void pressKey(UINT virtualKey, Qt::KeyboardModifiers modifiers) {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        QTest::keyClick(popup, qtKeyOf(virtualKey), modifiers);
        user::pumpMessages();
        return;
    }
    HWND focus = GetFocus();
    if (focus == nullptr) focus = GetActiveWindow();
    pressKey(focus, virtualKey, modifiers);
}

bool pickMenuItem(HWND window, UINT id) {
    bool picked = user::pickMenuItem(window, id);
    user::pumpMessages();
    return picked;
}

bool pickMenu(HWND window, const std::vector<std::string>& path) {
    long long id = findMenuItem(GetMenu(window), path, 0);
    return id >= 0 && pickMenuItem(window, static_cast<UINT>(id));
}

bool grabToPng(HWND hwnd, const std::string& path) {
    QWidget* widget = widgetFor(hwnd, "grabToPng");
    return widget != nullptr && widget->window()->grab().save(QString::fromStdString(path), "PNG");
}

HWND keyboardWindow() {
    user::pumpMessages();  // what the window system has said of the keyboard so far
    QWindow* focus = QGuiApplication::focusWindow();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (focus != nullptr && top->windowHandle() == focus) return user::handleOf(top);
    }
    return nullptr;
}

void pressKeyOnScreen(UINT virtualKey, Qt::KeyboardModifiers modifiers) {
    user::pumpMessages();
    QWindow* focus = QGuiApplication::focusWindow();
    if (focus == nullptr) {
        ADD_FAILURE() << "no window has the keyboard";
        return;
    }
    QTest::keyClick(focus, qtKeyOf(virtualKey), modifiers);
    user::pumpMessages();
}

namespace {

std::vector<std::string> boxEntries(HWND box, UINT count, UINT length, UINT text) {
    std::vector<std::string> entries;
    auto n = static_cast<int>(SendMessage(box, count, 0, 0));
    for (int i = 0; i < n; ++i) {
        std::string entry(static_cast<std::size_t>(SendMessage(box, length, i, 0)), '\0');
        SendMessage(box, text, i, reinterpret_cast<LPARAM>(entry.data()));
        entries.push_back(entry);
    }
    return entries;
}

std::vector<std::string> listEntries(HWND list) { return boxEntries(list, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT); }
std::vector<std::string> comboEntries(HWND combo) { return boxEntries(combo, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT); }

}  // namespace

std::string FileDialogView::name() const { return itemText(commdlg::edt1); }
std::string FileDialogView::directory() const { return itemText(commdlg::stc1); }
std::vector<std::string> FileDialogView::files() const { return listEntries(item(commdlg::lst1)); }
std::vector<std::string> FileDialogView::directories() const { return listEntries(item(commdlg::lst2)); }
std::vector<std::string> FileDialogView::fileTypes() const { return comboEntries(item(commdlg::cmb1)); }
std::vector<std::string> FileDialogView::drives() const { return comboEntries(item(commdlg::cmb2)); }

void FileDialogView::enterName(std::string_view utf8) const {
    typeInto(commdlg::edt1, utf8);
    test::pressKey(item(commdlg::edt1), VK_RETURN);
}

void FileDialogView::close() const {
    if (QWidget* dialog = widgetFor(hwnd(), "close")) dialog->window()->close();
    user::pumpMessages();
}

bool isFileDialog(HWND window) {
    return GetDlgItem(window, commdlg::edt1) != nullptr && GetDlgItem(window, commdlg::lst2) != nullptr;
}

std::string MessageBoxView::text() const { return windowText(GetDlgItem(m_box, IDC_MESSAGEBOX_TEXT)); }

void MessageBoxView::press(int buttonId) const {
    HWND button = GetDlgItem(m_box, buttonId);
    if (button == nullptr) {
        ADD_FAILURE() << "the message box \"" << readable(text()) << "\" has no button " << buttonId;
        return;
    }
    click(button);
}

}  // namespace test

// The menu bar of a top-level window on Qt: a QMenuBar that shows the window's menu
// object. Each pop-up is filled from its object when it is about to open, after the window
// has had WM_INITMENUPOPUP to prepare it; a pick posts WM_COMMAND to the window.
#include "platform/win/user/menu.h"

#include "platform/win/host/qt_text.h"
#include "platform/win/user/menu_object.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <map>

namespace user {
namespace {

struct AttachedMenu {
    HMENU menu;
    QPointer<QMenuBar> bar;
};

std::map<HWND, AttachedMenu>& attached() {
    static std::map<HWND, AttachedMenu> windows;
    return windows;
}

bool isEnabled(const MenuEntry& entry) { return (entry.flags & (MF_GRAYED | MF_DISABLED)) == 0; }

void showEntry(QAction* action, const MenuEntry& entry) {
    action->setText(host::toQString(menuDisplayText(entry.text)));
    action->setEnabled(isEnabled(entry));
    if (!(entry.flags & MF_POPUP)) {
        action->setCheckable((entry.flags & MF_CHECKED) != 0);
        action->setChecked((entry.flags & MF_CHECKED) != 0);
    }
}

void connectPick(QAction* action, HWND hwnd, UINT id) {
    // Windows posts the command once the menu has closed.
    QObject::connect(action, &QAction::triggered, [hwnd, id] { PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0); });
}

void fillPopup(QMenu* shown, HWND hwnd, HMENU popup);

QMenu* popupMenu(QWidget* parent, HWND hwnd, HMENU popup, int position) {
    auto* shown = new QMenu(parent);
    QObject::connect(shown, &QMenu::aboutToShow, [shown, hwnd, popup, position] {
        SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(static_cast<WORD>(position), FALSE));
        fillPopup(shown, hwnd, popup);
    });
    return shown;
}

// Adds the action that shows one entry; the same kinds of action stand in the bar and in pop-ups.
template <typename Container>
void addEntry(Container* container, HWND hwnd, const MenuEntry& entry, int position) {
    if (entry.flags & MF_SEPARATOR) {
        container->addSeparator();
        return;
    }
    QAction* action = nullptr;
    if (entry.flags & MF_POPUP) {
        action = container->addMenu(popupMenu(container, hwnd, entry.popup, position));
    } else {
        action = container->addAction(QString());
        connectPick(action, hwnd, entry.id);
    }
    showEntry(action, entry);
}

void fillPopup(QMenu* shown, HWND hwnd, HMENU popup) {
    for (QMenu* sub : shown->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) delete sub;
    shown->clear();
    MenuObject* object = menuObject(popup);
    if (object == nullptr) return;
    for (int i = 0; i < static_cast<int>(object->entries.size()); ++i) addEntry(shown, hwnd, object->entries[i], i);
}

// The bar keeps its actions while their kinds match the entries, so a pop-up that is open
// stays open; otherwise it is built again.
void showBar(QMenuBar* bar, HWND hwnd, HMENU menu) {
    MenuObject* object = menuObject(menu);
    const std::vector<MenuEntry> none;
    const std::vector<MenuEntry>& entries = object != nullptr ? object->entries : none;
    QList<QAction*> actions = bar->actions();
    bool sameKinds = actions.size() == static_cast<qsizetype>(entries.size());
    for (std::size_t i = 0; sameKinds && i < entries.size(); ++i) {
        QAction* action = actions[static_cast<qsizetype>(i)];
        bool separator = (entries[i].flags & MF_SEPARATOR) != 0;
        bool popup = (entries[i].flags & MF_POPUP) != 0;
        sameKinds = action->isSeparator() == separator && (action->menu() != nullptr) == popup;
    }
    if (sameKinds) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!(entries[i].flags & MF_SEPARATOR)) showEntry(actions[static_cast<qsizetype>(i)], entries[i]);
        }
        return;
    }
    for (QMenu* popupMenu : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) popupMenu->deleteLater();
    bar->clear();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) addEntry(bar, hwnd, entries[i], i);
}

}  // namespace

QMenuBar* menuBarOf(HWND hwnd) {
    auto it = attached().find(hwnd);
    return it == attached().end() ? nullptr : it->second.bar.data();
}

bool pickMenuItem(HWND hwnd, UINT id) {
    QMenuBar* bar = menuBarOf(hwnd);
    if (bar == nullptr) return false;
    std::vector<int> path = menuPathTo(GetMenu(hwnd), id);
    if (path.empty()) return false;
    QList<QAction*> level = bar->actions();
    std::vector<QMenu*> opened;
    QAction* chosen = nullptr;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] >= level.size()) break;
        QAction* action = level[path[i]];
        if (i + 1 == path.size()) {
            chosen = action;
            break;
        }
        QMenu* popup = action->menu();
        if (popup == nullptr || !action->isEnabled()) break;
        // Each pop-up opens below or beside the one before it, as the user's clicks open them.
        QPoint place = opened.empty() ? bar->mapToGlobal(bar->actionGeometry(action).bottomLeft())
                                      : opened.back()->mapToGlobal(opened.back()->actionGeometry(action).topRight());
        popup->popup(place);
        opened.push_back(popup);
        level = popup->actions();
    }
    bool picked = chosen != nullptr && chosen->isEnabled() && !chosen->isSeparator();
    for (auto it = opened.rbegin(); it != opened.rend(); ++it) (*it)->hide();
    if (picked) chosen->trigger();
    return picked;
}

}  // namespace user

BOOL SetMenu(HWND hwnd, HMENU menu) {
    if (!IsWindow(hwnd) || (menu != nullptr && user::menuObject(menu) == nullptr)) return FALSE;
    auto& attached = user::attached();
    if (auto it = attached.find(hwnd); it != attached.end()) {
        // The menu that is replaced stays the caller's, as in Windows.
        if (it->second.bar) QObject::disconnect(it->second.bar, &QObject::destroyed, nullptr, nullptr);
        attached.erase(it);
    }
    if (menu == nullptr) {
        user::setMenuBar(hwnd, nullptr);
        return TRUE;
    }
    auto* bar = new QMenuBar;
    user::showBar(bar, hwnd, menu);
    // The bar goes with its window, and Windows destroys the window's menu with it.
    QObject::connect(bar, &QObject::destroyed, [hwnd, menu] {
        user::attached().erase(hwnd);
        DestroyMenu(menu);
    });
    attached[hwnd] = {menu, bar};
    user::setMenuBar(hwnd, bar);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    auto it = user::attached().find(hwnd);
    return it == user::attached().end() ? nullptr : it->second.menu;
}

BOOL DrawMenuBar(HWND hwnd) {
    auto it = user::attached().find(hwnd);
    if (it == user::attached().end() || !it->second.bar) return FALSE;
    user::showBar(it->second.bar, hwnd, it->second.menu);
    return TRUE;
}

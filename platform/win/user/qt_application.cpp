// The Qt application under the window core, and the input router: a key pressed or
// released on a widget of ours becomes WM_KEYDOWN / WM_KEYUP (WM_SYSKEYDOWN / WM_SYSKEYUP
// with Alt or F10) in the queue of the window it belongs to, so that accelerators and the
// dialog manager see it first; DefWindowProc hands the event back to the widget when no one
// consumed it.
#include "platform/win/host/qt_text.h"
#include "platform/win/user/controls/controls.h"
#include "platform/win/user/dialog_font.h"
#include "platform/win/user/display_probe.h"
#include "platform/win/user/message_queue.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/window_object.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>

#include <cstdlib>
#include <malloc.h>

namespace user {
namespace {

struct KeyMapping {
    int qtKey;
    UINT vk;
};

constexpr KeyMapping kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},     {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Delete, VK_DELETE},
};

UINT virtualKeyOf(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return static_cast<UINT>(qtKey);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1);
    for (const KeyMapping& m : kKeys) {
        if (m.qtKey == qtKey) return m.vk;
    }
    return 0;
}

// Menus and pop-ups of Qt's own keep their native keyboard handling; a disabled window
// gets no keys, as in Windows.
bool routed(QObject* receiver) {
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || !widget->isEnabled() || qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget)) return false;
    return handleOf(widget) != nullptr;
}

class InputRouter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        if (redeliveringInput() || !routed(receiver)) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        UINT vk = virtualKeyOf(key->key());
        if (vk == 0) return false;
        bool press = event->type() == QEvent::KeyPress;
        bool alt = key->modifiers() & Qt::AltModifier;
        bool sys = alt || vk == VK_MENU || vk == VK_F10;
        UINT message = press ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        // Repeat count 1; bit 29 with Alt held; bit 30 when the key was down before; bit 31 on release.
        DWORD flags = 1u | (alt ? 1u << 29 : 0u) | (!press || key->isAutoRepeat() ? 1u << 30 : 0u) | (!press ? 1u << 31 : 0u);
        auto input = std::make_shared<NativeInput>();
        input->receiver = receiver;
        input->event.reset(key->clone());
        // A character code page 932 cannot hold types nothing.
        input->chars = press ? host::fromQString(key->text()).value_or(std::string()) : std::string();
        input->shift = key->modifiers() & Qt::ShiftModifier;
        input->control = key->modifiers() & Qt::ControlModifier;
        input->alt = alt;
        HWND hwnd = handleOf(static_cast<QWidget*>(receiver));
        postInput(MSG{hwnd, message, vk, static_cast<LPARAM>(flags), GetTickCount(), POINT{0, 0}}, std::move(input));
        return true;
    }
};

// The application's style, but for the arrow a menu bar shows when its items do not fit:
// Qt would read that picture through its image plugins, loading every one of them (GIF, ICO,
// JPEG and the libraries behind them) into a program that reads only bitmaps. Drawn here.
class MenuBarStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
            return extensionArrow(icon == SP_ToolBarVerticalExtensionButton);
        }
        return QProxyStyle::standardIcon(icon, option, widget);
    }

private:
    // Two chevrons pointing on (right, or down for a vertical bar), as a 16-pixel icon.
    static QIcon extensionArrow(bool down) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setPen(QPen(QApplication::palette().color(QPalette::ButtonText), 1));
        for (int offset : {4, 8}) {
            const QPoint chevron[3] = {{offset, 4}, {offset + 3, 7}, {offset, 10}};
            QPoint points[3];
            for (int i = 0; i < 3; ++i) points[i] = down ? QPoint(chevron[i].y(), chevron[i].x()) : chevron[i];
            painter.drawPolyline(points, 3);
        }
        return QIcon(pixmap);
    }
};

// Where QT_QPA_PLATFORM leaves the choice to Qt, the display that opened: Qt would try X
// first outside a Wayland session and abort when it is not there. With none (the entry lets
// that through only when the picture-file desktop was asked for) the program still runs, on
// the offscreen platform, and its desktop is the picture file.
void choosePlatform() {
    if (std::getenv("QT_QPA_PLATFORM") != nullptr) return;
    const DisplayProbe& displays = probeDisplays();
    if (!displays.x11 && !displays.wayland) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else if (!displays.x11) {
        setenv("QT_QPA_PLATFORM", "wayland", 1);
    }
}

}  // namespace

void initHost(int& argc, char** argv) {
    if (QApplication::instance()) return;
    // A wallpaper change holds pictures of several megabytes for a moment. glibc would raise
    // its mapping threshold when the first is freed and serve later ones from the heap, where
    // they stay resident after the change; held at 1 MiB, every picture has a mapping of its
    // own that goes back to the system when it is freed.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    choosePlatform();
    // Windows draws a program's menu bar in its window, and the window's size arithmetic
    // counts it there; asked for a desktop-wide menu bar instead, Qt would also reach for
    // the session bus (starting one where there is none) before the first window shows.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    auto* app = new QApplication(argc, argv);
    app->setStyle(new MenuBarStyle);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setFont(systemDialogFont());
    app->installEventFilter(new InputRouter(app));
    registerStandardControls();
    // A click that moves Qt's focus moves the window focus with it.
    QObject::connect(app, &QApplication::focusChanged, app, [](QWidget*, QWidget* now) {
        if (now) focusChangedByUser(handleOf(now));
    });
}

}  // namespace user

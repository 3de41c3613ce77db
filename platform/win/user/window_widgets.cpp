// The frame keeps the menu bar on top and the client widget below it; everything the user
// does to the frame itself reaches the window as messages.
#include "platform/win/user/window_widgets.h"

#include "platform/win/user/message_queue.h"
#include "platform/win/user/window_object.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QMouseEvent>

namespace user {
namespace {

constexpr UINT CS_DBLCLKS = 0x0008;
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;

Qt::WindowFlags frameFlags(DWORD style, bool dialogFrame) {
    Qt::WindowFlags flags = (dialogFrame ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    if ((style & WS_CAPTION) == WS_CAPTION) {
        flags |= Qt::WindowTitleHint;
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (!(style & WS_CHILD) && (style & WS_MINIMIZEBOX)) flags |= Qt::WindowMinimizeButtonHint;
    if (!(style & WS_CHILD) && (style & WS_MAXIMIZEBOX)) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

}  // namespace

FrameWidget::FrameWidget(HWND hwnd, DWORD style, bool dialogFrame)
    : QWidget(nullptr, frameFlags(style, dialogFrame)), m_hwnd(hwnd), m_sizable((style & WS_THICKFRAME) != 0) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Windows 3.1 always marks the control that has the focus; Qt's styles draw the mark
    // only once the keyboard has moved the focus in the window, so every window starts so.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void FrameWidget::setClient(QWidget* client) {
    m_client = client;
    client->setParent(this);
    client->show();
    layoutInside();
}

int FrameWidget::menuHeight() const { return m_menuSpace ? GetSystemMetrics(SM_CYMENU) : 0; }

void FrameWidget::setMenuSpace(bool space) {
    if (space == m_menuSpace) return;
    QRect client = clientOnScreen();
    m_menuSpace = space;
    placeClient(client);
}

void FrameWidget::setMenuBar(QMenuBar* bar) {
    if (m_bar && m_bar != bar) m_bar->deleteLater();
    m_bar = bar;
    if (bar) {
        bar->setParent(this);
        bar->setFixedHeight(GetSystemMetrics(SM_CYMENU));
        bar->show();
    }
    setMenuSpace(bar != nullptr);
    layoutInside();
}

void FrameWidget::placeClient(const QRect& client) {
    QRect frame(client.x(), client.y() - menuHeight(), client.width(), client.height() + menuHeight());
    bool was = std::exchange(applyingState, true);
    if (m_sizable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(frame.size());
    }
    setGeometry(frame);
    layoutInside();
    applyingState = was;
}

QRect FrameWidget::clientOnScreen() const {
    QRect g = geometry();
    return QRect(g.x(), g.y() + menuHeight(), g.width(), g.height() - menuHeight());
}

void FrameWidget::layoutInside() {
    int menu = menuHeight();
    if (m_bar) m_bar->setGeometry(0, 0, width(), menu);
    if (m_client) m_client->setGeometry(0, menu, width(), height() - menu);
}

void FrameWidget::closeEvent(QCloseEvent* event) {
    // The close button is the system menu's Close: the window decides in WM_CLOSE. A
    // disabled window (the owner of a modal one) takes no input, its Close included.
    event->ignore();
    if (IsWindowEnabled(m_hwnd)) PostMessage(m_hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void FrameWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutInside();
    if (!applyingState) clientResizedByUser(m_hwnd);
}

void FrameWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !applyingState) windowStateChangedByUser(m_hwnd);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) activatedByUser(m_hwnd);
}

PlainWidget::PlainWidget(HWND hwnd, UINT classStyle, QWidget* parent)
    : QWidget(parent), m_hwnd(hwnd), m_classStyle(classStyle) {
    setAutoFillBackground(true);
}

void PlainWidget::postMouse(UINT message, QMouseEvent* event) {
    WPARAM keys = 0;
    if (event->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
    if (event->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
    QPoint p = event->position().toPoint();
    MSG msg{m_hwnd, message, keys, MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())), GetTickCount(),
            POINT{p.x(), p.y()}};
    postInput(msg, nullptr);
}

void PlainWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) postMouse(WM_LBUTTONDOWN, event);
    if (event->button() == Qt::RightButton) postMouse(WM_RBUTTONDOWN, event);
}

void PlainWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) postMouse(WM_LBUTTONUP, event);
    if (event->button() == Qt::RightButton) postMouse(WM_RBUTTONUP, event);
}

void PlainWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Without CS_DBLCLKS the second click is just another press, as in Windows.
    if (event->button() == Qt::LeftButton) postMouse(m_classStyle & CS_DBLCLKS ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, event);
}

}  // namespace user

// The widgets of windows that are not controls: the frame of every top-level window (the
// window manager draws its title bar; the menu bar and the client widget lie inside it) and
// the plain widget that RegisterClass gives a program's own windows.
#pragma once

#include "platform/win/win_types.h"

#include <QPointer>
#include <QWidget>

class QMenuBar;

namespace user {

class FrameWidget final : public QWidget {
public:
    FrameWidget(HWND hwnd, DWORD style, bool dialogFrame);

    void setClient(QWidget* client);
    QWidget* client() const { return m_client; }
    // The strip above the client area that a menu bar takes, SM_CYMENU high, even before
    // the bar itself is set.
    bool hasMenuSpace() const { return m_menuSpace; }
    void setMenuSpace(bool space);
    void setMenuBar(QMenuBar* bar);
    int menuHeight() const;
    // Moves and sizes the frame so that the client area lands on `client` (screen coordinates).
    void placeClient(const QRect& client);
    QRect clientOnScreen() const;
    // True while the window core itself changes the state, so that changes are not taken for
    // the user's.
    bool applyingState = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutInside();

    HWND m_hwnd;
    bool m_sizable;
    bool m_menuSpace = false;
    QPointer<QWidget> m_client;
    QPointer<QMenuBar> m_bar;
};

// The widget of a window of a class registered with RegisterClass: it paints the window
// colour and turns mouse buttons into messages.
class PlainWidget final : public QWidget {
public:
    PlainWidget(HWND hwnd, UINT classStyle, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void postMouse(UINT message, QMouseEvent* event);

    HWND m_hwnd;
    UINT m_classStyle;
};

}  // namespace user

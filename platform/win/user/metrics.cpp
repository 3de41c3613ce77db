// System metrics. The window manager draws the real border and title bar; these are the
// sizes Velmora's windows are computed with, chosen from the dialog font so that a title
// and a menu bar of Japanese text fit, and used again wherever a window rectangle is formed.
#include "platform/win/user/dialog_font.h"
#include "platform/win/user/window.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

namespace user {
namespace {

struct Metrics {
    int caption;
    int menu;
    int scrollBar;
    QSize baseUnits;
};

const Metrics& metrics() {
    static const Metrics m = [] {
        QFont font = systemDialogFont();
        QMenuBar bar;
        bar.setFont(font);
        bar.addMenu(QStringLiteral("ファイル(F)"));
        int height = QFontMetrics(font).height();
        return Metrics{height + 6, std::max(bar.sizeHint().height(), height + 4),
                       QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent), baseUnitsOf(font)};
    }();
    return m;
}

QSize screenSize() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(640, 480);
}

}  // namespace
}  // namespace user

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return user::screenSize().width();
    case SM_CYSCREEN: return user::screenSize().height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return user::metrics().scrollBar;
    case SM_CYCAPTION: return user::metrics().caption;
    // A title-bar button is as wide as the title bar is high.
    case SM_CXSIZE:
    case SM_CYSIZE: return user::metrics().caption;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 4;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CYMENU: return user::metrics().menu;
    default: return 0;
    }
}

LONG GetDialogBaseUnits() {
    QSize units = user::metrics().baseUnits;
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(units.width()), static_cast<WORD>(units.height())));
}

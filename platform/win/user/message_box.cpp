// Message boxes are dialogs made on the spot: the icon, the text in a static control with
// id 0xFFFF and one row of push buttons, laid out in the system font's dialog units and
// run with the dialog machinery, so the box has its HWND, its dialog keys and its modal loop.
#include "platform/win/user/message_box.h"

#include "platform/win/host/qt_text.h"
#include "platform/win/text/sjis_literal.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/dialog_font.h"
#include "platform/win/user/modal_dialog.h"
#include "platform/win/user/qt_windows.h"
#include "platform/win/user/window_object.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>

#include <map>
#include <vector>

namespace user {
namespace {

constexpr int kIconId = -1;
inline constexpr const char* kIconClass = "VelmoraMessageBoxIcon";

struct ButtonSet {
    std::vector<int> ids;
    int escapeId;  // what Escape and Close answer; 0 when the box has no way out but a button
};

// The buttons of each MB_ type, in Windows' order.
ButtonSet buttonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, IDCANCEL}, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, IDRETRY, IDIGNORE}, 0};
    case MB_YESNOCANCEL: return {{IDYES, IDNO, IDCANCEL}, IDCANCEL};
    case MB_YESNO: return {{IDYES, IDNO}, 0};
    case MB_RETRYCANCEL: return {{IDRETRY, IDCANCEL}, IDCANCEL};
    default: return {{IDOK}, IDOK};
    }
}

LPCSTR buttonText(int id) {
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "キャンセル"_sj;
    case IDABORT: return "中止(&A)"_sj;
    case IDRETRY: return "再試行(&R)"_sj;
    case IDIGNORE: return "無視(&I)"_sj;
    case IDYES: return "はい(&Y)"_sj;
    case IDNO: return "いいえ(&N)"_sj;
    default: return "";
    }
}

QStyle::StandardPixmap iconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONEXCLAMATION: return QStyle::SP_MessageBoxWarning;
    case MB_ICONSTOP: return QStyle::SP_MessageBoxCritical;
    case MB_ICONQUESTION: return QStyle::SP_MessageBoxQuestion;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

bool hasIcon(UINT type) {
    UINT icon = type & MB_ICONMASK;
    return icon == MB_ICONEXCLAMATION || icon == MB_ICONSTOP || icon == MB_ICONQUESTION || icon == MB_ICONASTERISK;
}

QWidget* makeIconWidget(HWND, const CREATESTRUCT& cs, QWidget* parent) {
    auto* label = new QLabel(parent);
    auto type = static_cast<UINT>(std::strtoul(cs.lpszName ? cs.lpszName : "0", nullptr, 10));
    int size = GetSystemMetrics(SM_CXICON);
    label->setPixmap(QApplication::style()->standardIcon(iconOf(type)).pixmap(size, size));
    return label;
}

LRESULT iconProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) return DLGC_STATIC;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

struct Box {
    UINT type;
    ButtonSet buttons;
    int defaultId;
};

std::map<HWND, const Box*> g_boxes;
Bell* g_bell = nullptr;

INT_PTR boxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto* box = reinterpret_cast<const Box*>(lParam);
        g_boxes[hwnd] = box;
        SetFocus(GetDlgItem(hwnd, box->defaultId));
        return FALSE;
    }
    case WM_COMMAND: {
        const Box* box = g_boxes[hwnd];
        int id = LOWORD(wParam);
        // Escape and Close come as IDCANCEL: a box without Cancel answers with its escape
        // button (OK for an OK box) or not at all.
        if (id == IDCANCEL) id = box->buttons.escapeId;
        if (std::find(box->buttons.ids.begin(), box->buttons.ids.end(), id) != box->buttons.ids.end()) EndDialog(hwnd, id);
        return TRUE;
    }
    case WM_DESTROY:
        g_boxes.erase(hwnd);
        return FALSE;
    default:
        return FALSE;
    }
}

short toUnits(int pixels, int base, int perBase) { return static_cast<short>((pixels * perBase + base - 1) / base); }

// The width of a title bar that shows the whole caption. Windows makes a message box at least
// that wide. Here the window manager draws the title bar in a font of its own, so the caption
// is measured in the larger of Windows' caption font (the system font, bold) and the desktop's
// title font, with room for the title-bar icon and three buttons, each as wide as the title
// bar is high, and half a button's margin at each end.
int captionWidth(const QString& caption) {
    int widest = 0;
    for (QFont font : {systemDialogFont(), QFontDatabase::systemFont(QFontDatabase::TitleFont)}) {
        font.setBold(true);
        widest = std::max(widest, QFontMetrics(font).horizontalAdvance(caption));
    }
    return widest + 5 * GetSystemMetrics(SM_CXSIZE);
}

DialogTemplate layoutBox(LPCSTR text, LPCSTR caption, UINT type, const ButtonSet& buttons, int defaultId,
                         std::string& iconText) {
    QFont font = systemDialogFont();
    QSize base = baseUnitsOf(font);
    QFontMetrics metrics(font);
    QScreen* screen = QGuiApplication::primaryScreen();
    int screenWidth = screen ? screen->availableGeometry().width() : 640;
    int maxWidth = screenWidth * 5 / 8;
    if (!caption) caption = "エラー"_sj;
    QRect textRect = metrics.boundingRect(QRect(0, 0, maxWidth, 100000), Qt::TextWordWrap | Qt::TextExpandTabs,
                                          host::toQString(text ? text : ""));
    // Everything below is in dialog units (4 per average character width, 8 per height).
    const short margin = 8;
    short iconSize = toUnits(GetSystemMetrics(SM_CXICON), base.width(), 4);
    short iconHeight = toUnits(GetSystemMetrics(SM_CYICON), base.height(), 8);
    bool icon = hasIcon(type);
    short textX = icon ? static_cast<short>(margin + iconSize + margin) : margin;
    short textCx = static_cast<short>(toUnits(textRect.width(), base.width(), 4) + 2);
    short textCy = std::max<short>(toUnits(textRect.height(), base.height(), 8), 8);
    short bodyCy = icon ? std::max(textCy, iconHeight) : textCy;
    short buttonCx = 40;
    for (int id : buttons.ids) {
        buttonCx = std::max<short>(buttonCx, static_cast<short>(toUnits(metrics.horizontalAdvance(host::toQString(buttonText(id))), base.width(), 4) + 12));
    }
    const short buttonCy = 14;
    const short gap = 6;
    auto count = static_cast<short>(buttons.ids.size());
    short rowCx = static_cast<short>(count * buttonCx + (count - 1) * gap);
    // A caption never makes the box, frame included, wider than the screen.
    auto screenCx = static_cast<short>((screenWidth - 2 * GetSystemMetrics(SM_CXDLGFRAME)) * 4 / base.width());
    short captionCx = std::min(toUnits(captionWidth(host::toQString(caption)), base.width(), 4), screenCx);
    short cx = std::max({static_cast<short>(textX + textCx + margin), static_cast<short>(rowCx + 2 * margin), captionCx});
    short buttonY = static_cast<short>(margin + bodyCy + margin);

    DialogTemplate t{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER, 0, 0, cx,
                     static_cast<short>(buttonY + buttonCy + margin), caption, 10, "System", {}};
    if (icon) {
        iconText = std::to_string(type & MB_ICONMASK);
        t.items.push_back({WS_CHILD | WS_VISIBLE, margin, margin, iconSize, iconHeight, kIconId, kIconClass, iconText.c_str()});
    }
    short textY = static_cast<short>(margin + (bodyCy - textCy) / 2);
    t.items.push_back({WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | WS_GROUP, textX, textY, textCx, textCy,
                       IDC_MESSAGEBOX_TEXT, "STATIC", text ? text : ""});
    short x = static_cast<short>((cx - rowCx) / 2);
    for (int id : buttons.ids) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (id == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        if (id == buttons.ids.front()) style |= WS_GROUP;
        t.items.push_back({style, x, buttonY, buttonCx, buttonCy, id, "BUTTON", buttonText(id)});
        x = static_cast<short>(x + buttonCx + gap);
    }
    return t;
}

}  // namespace

UINT messageBoxType(HWND box) {
    auto it = g_boxes.find(box);
    return it == g_boxes.end() ? 0 : it->second->type;
}

void setBellForTesting(Bell* bell) { g_bell = bell; }

}  // namespace user

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    using namespace user;
    if (owner && !IsWindow(owner)) return 0;
    user::ensureHostClass(kIconClass, iconProc, makeIconWidget);
    Box box{type, buttonsOf(type), 0};
    std::size_t defaultIndex = (type & MB_DEFBUTTON2) && box.buttons.ids.size() > 1 ? 1 : 0;
    box.defaultId = box.buttons.ids[defaultIndex];
    std::string iconText;
    DialogTemplate t = layoutBox(text, caption, type, box.buttons, box.defaultId, iconText);
    INT_PTR result = user::runModalDialog(nullptr, &t, owner, boxProc, reinterpret_cast<LPARAM>(&box), host::ModalKind::MessageBox);
    return result < 0 ? 0 : static_cast<int>(result);
}

BOOL MessageBeep(UINT type) {
    if (user::g_bell) {
        user::g_bell->ring(type);
    } else {
        QApplication::beep();
    }
    return TRUE;
}

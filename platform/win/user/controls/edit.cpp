// The single-line edit control on a QLineEdit: the widget holds the text, which only takes
// characters code page 932 can hold; every change of it, by the user or by WM_SETTEXT,
// notifies EN_UPDATE and then EN_CHANGE, as Windows does.
#include "platform/win/host/qt_text.h"
#include "platform/win/text/cp932.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/controls/control_support.h"
#include "platform/win/user/window.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace user {

namespace {

// Refuses an edit that would put a character into the text that code page 932 cannot hold,
// so the text always reads back as the bytes the program expects.
class Cp932Validator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return host::fromQString(input) ? Acceptable : Invalid;
    }
};

// Indexed by the alignment bits of the style (ES_LEFT, ES_CENTER, ES_RIGHT).
constexpr Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignLeft};

std::string textOf(const QLineEdit* edit) {
    return host::fromQString(edit->text()).value_or(std::string());
}

void notifyChange(HWND hwnd) {
    notifyParent(hwnd, EN_UPDATE);
    notifyParent(hwnd, EN_CHANGE);
}

// WM_GETTEXT fills at most size - 1 bytes and a terminating zero.
LRESULT getText(const QLineEdit* edit, WPARAM size, LPARAM buffer) {
    if (size == 0) return 0;
    std::string text = textOf(edit);
    std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    char* out = reinterpret_cast<char*>(buffer);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

// The character of the text at which byte position `bytes` stands; past the end, the end.
int charPosition(const std::string& text, int bytes) {
    int chars = 0;
    for (std::size_t i = 0; i < text.size() && i < static_cast<std::size_t>(bytes); ++chars) {
        i += IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size() ? 2 : 1;
    }
    return chars;
}

// EM_SETSEL: the low word of lParam is the first byte, the high word the byte after the
// last; an end of -1 runs to the end of the text, and a start of -1 removes the selection.
LRESULT setSel(QLineEdit* edit, LPARAM lParam) {
    int start = static_cast<std::int16_t>(LOWORD(lParam));
    int end = static_cast<std::int16_t>(HIWORD(lParam));
    if (start == -1) {
        edit->deselect();
        return 0;
    }
    std::string text = textOf(edit);
    int last = static_cast<int>(text.size());
    int first = charPosition(text, std::clamp(start, 0, last));
    int after = charPosition(text, end < 0 ? last : std::min(end, last));
    edit->setSelection(first, after - first);
    return 0;
}

LRESULT setText(HWND hwnd, QLineEdit* edit, LPARAM lParam) {
    LRESULT result = DefWindowProc(hwnd, WM_SETTEXT, 0, lParam);
    LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
    edit->setText(host::toQString(text != nullptr ? text : ""));
    notifyChange(hwnd);
    return result;
}

LRESULT EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* edit = qobject_cast<QLineEdit*>(widgetOf(hwnd));
    if (edit == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_SETTEXT:
        return setText(hwnd, edit, lParam);
    case WM_GETTEXT:
        return getText(edit, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(textOf(edit).size());
    case EM_SETSEL:
        return setSel(edit, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

QWidget* createEdit(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setValidator(new Cp932Validator(edit));
    edit->setAlignment(kAlignments[cs.style & (ES_CENTER | ES_RIGHT)] | Qt::AlignVCenter);
    edit->setFrame((cs.style & WS_BORDER) != 0);
    // A Windows edit control has no menu of its own.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setText(host::toQString(cs.lpszName != nullptr ? cs.lpszName : ""));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [hwnd] { notifyChange(hwnd); });
    return edit;
}

}  // namespace

const ControlClass kEditClass = {"EDIT", EditWndProc, createEdit};

}  // namespace user

// The combo box as a drop-down list (CBS_DROPDOWNLIST; the other kinds work as one too): a
// QComboBox over the box's entries (code page 932 bytes), unsorted or CBS_SORT, that
// notifies CBN_SELCHANGE when the user picks another entry and never when a message
// selects one.
#include "platform/win/user/controls/box_entries.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/controls/control_support.h"
#include "platform/win/user/window.h"

#include <QComboBox>
#include <QEvent>
#include <QScopedValueRollback>

namespace user {

namespace {

// One combo box; the entries live in its model, the selection in the widget.
class ComboBox final : public QComboBox {
public:
    ComboBox(HWND window, DWORD windowStyle, QWidget* parent);
    ~ComboBox() override { blockSignals(true); }

    HWND hwnd;            // the window the widget stands for
    DWORD style;          // as created: a combo box reads its styles only then
    BoxEntries* entries;  // the entries, owned by the widget
    bool quiet = false;   // a message is changing the box; Windows notifies user actions only

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitClosedHeight() { setFixedHeight(sizeHint().height()); }
};

// The height a dialog template gives a combo box includes its dropped-down list; the
// closed box is as high as its font needs.
ComboBox::ComboBox(HWND window, DWORD windowStyle, QWidget* parent)
    : QComboBox(parent), hwnd(window), style(windowStyle), entries(new BoxEntries(this)) {
    setEditable(false);
    setModel(entries);
    fitClosedHeight();
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!quiet) notifyParent(hwnd, CBN_SELCHANGE);
    });
}

void ComboBox::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::FontChange) fitClosedHeight();
}

// Qt selects the first entry added to an empty box; Windows leaves the box without a
// selection until one is set.
LRESULT addString(ComboBox& box, LPCSTR text) {
    if (box.entries->full()) {
        notifyParent(box.hwnd, CBN_ERRSPACE);
        return CB_ERRSPACE;
    }
    int index = (box.style & CBS_SORT) ? box.entries->sortedIndex(text) : box.entries->count();
    QScopedValueRollback quiet(box.quiet, true);
    bool noSelection = box.currentIndex() < 0;
    box.entries->insert(index, text);
    if (noSelection) box.setCurrentIndex(-1);
    return index;
}

LRESULT resetContent(ComboBox& box) {
    QScopedValueRollback quiet(box.quiet, true);
    box.entries->clear();
    return CB_OKAY;
}

// -1, or an index past the end, removes the selection and answers CB_ERR.
LRESULT setCurSel(ComboBox& box, int index) {
    QScopedValueRollback quiet(box.quiet, true);
    if (!box.entries->valid(index)) {
        box.setCurrentIndex(-1);
        return CB_ERR;
    }
    box.setCurrentIndex(index);
    return index;
}

LRESULT ComboBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* box = dynamic_cast<ComboBox*>(widgetOf(hwnd));
    if (box == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
    const BoxEntries& entries = *box->entries;
    int index = indexArg(wParam);
    switch (message) {
    case CB_ADDSTRING:
        return addString(*box, reinterpret_cast<LPCSTR>(lParam));
    case CB_RESETCONTENT:
        return resetContent(*box);
    case CB_GETCOUNT:
        return entries.count();
    case CB_GETCURSEL:
        return box->currentIndex() >= 0 ? box->currentIndex() : CB_ERR;
    case CB_SETCURSEL:
        return setCurSel(*box, index);
    case CB_GETLBTEXT:
        return entries.valid(index) ? entries.copy(index, lParam) : CB_ERR;
    case CB_GETLBTEXTLEN:
        return entries.valid(index) ? entries.at(index).size() : CB_ERR;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

QWidget* createComboBox(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent) {
    return new ComboBox(hwnd, static_cast<DWORD>(cs.style), parent);
}

}  // namespace

const ControlClass kComboBoxClass = {"COMBOBOX", ComboBoxWndProc, createComboBox};

}  // namespace user

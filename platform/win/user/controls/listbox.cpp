// The list box: a QListView over the box's entries (code page 932 bytes); unsorted or
// LBS_SORT, single selection or LBS_EXTENDEDSEL, with the list box messages of Windows 3.1
// and the notifications of LBS_NOTIFY.
#include "platform/win/user/controls/box_entries.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/controls/control_support.h"
#include "platform/win/user/window.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace user {

namespace {

// One list box; the entries live in its model, the selection in the view's selection model.
class ListBox final : public QListView {
public:
    ListBox(HWND window, DWORD windowStyle, QWidget* parent);
    ~ListBox() override;

    bool multiple() const { return (style & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0; }
    QModelIndex at(int row) const { return entries->index(row); }

    HWND hwnd;             // the window the widget stands for
    DWORD style;           // as created: a list box reads its styles only then
    BoxEntries* entries;   // the entries, owned by the widget
    bool quiet = false;    // a message is changing the box; Windows notifies user actions only

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
};

QAbstractItemView::SelectionMode selectionModeFor(DWORD style) {
    if (style & LBS_EXTENDEDSEL) return QAbstractItemView::ExtendedSelection;
    if (style & LBS_MULTIPLESEL) return QAbstractItemView::MultiSelection;
    return QAbstractItemView::SingleSelection;
}

ListBox::ListBox(HWND window, DWORD windowStyle, QWidget* parent)
    : QListView(parent), hwnd(window), style(windowStyle), entries(new BoxEntries(this)) {
    setModel(entries);
    setSelectionMode(selectionModeFor(style));
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (!(style & WS_BORDER)) setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!quiet && (style & LBS_NOTIFY)) notifyParent(hwnd, LBN_SELCHANGE);
    });
}

// A box being destroyed tells no one about the selection it loses.
ListBox::~ListBox() {
    quiet = true;
    selectionModel()->blockSignals(true);
}

// Windows sends LBN_DBLCLK for a double-click anywhere in the box, on an entry or not.
void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && (style & LBS_NOTIFY)) notifyParent(hwnd, LBN_DBLCLK);
}

// A single-selection box always selects the entry under the mouse or the caret: Ctrl does
// not take the selection away as it would in Qt.
QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const {
    if (selectionMode() != QAbstractItemView::SingleSelection) {
        return QListView::selectionCommand(index, event);
    }
    return index.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate;
}

std::vector<int> selectedRows(const ListBox& box) {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : box.selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

LRESULT selectedRow(const ListBox& box) {
    std::vector<int> rows = selectedRows(box);
    return rows.empty() ? LB_ERR : rows.front();
}

void selectOnly(ListBox& box, int row) {
    if (row < 0) {
        box.selectionModel()->clearSelection();
    } else {
        box.selectionModel()->select(box.at(row), QItemSelectionModel::ClearAndSelect);
    }
}

// A full box refuses the entry and tells its parent, whatever its styles.
LRESULT insertEntry(ListBox& box, int index, LPCSTR text) {
    if (box.entries->full()) {
        notifyParent(box.hwnd, LBN_ERRSPACE);
        return LB_ERRSPACE;
    }
    QScopedValueRollback quiet(box.quiet, true);
    box.entries->insert(index, text);
    return index;
}

LRESULT addString(ListBox& box, LPCSTR text) {
    int index = (box.style & LBS_SORT) ? box.entries->sortedIndex(text) : box.entries->count();
    return insertEntry(box, index, text);
}

// LB_INSERTSTRING never sorts; -1 appends.
LRESULT insertString(ListBox& box, int index, LPCSTR text) {
    if (index == -1) index = box.entries->count();
    if (index < 0 || index > box.entries->count()) return LB_ERR;
    return insertEntry(box, index, text);
}

// Deleting the selected entry of a single-selection box leaves it without a selection; Qt
// would select the entry that moves into its place.
LRESULT deleteString(ListBox& box, int index) {
    if (!box.entries->valid(index)) return LB_ERR;
    QScopedValueRollback quiet(box.quiet, true);
    LRESULT selected = box.multiple() ? LB_ERR : selectedRow(box);
    box.entries->remove(index);
    if (!box.multiple()) {
        selectOnly(box, selected == index ? -1 : static_cast<int>(selected > index ? selected - 1 : selected));
    }
    return box.entries->count();
}

LRESULT resetContent(ListBox& box) {
    QScopedValueRollback quiet(box.quiet, true);
    box.entries->clear();
    return LB_OKAY;
}

// Only for single-selection boxes; -1 removes the selection and still answers LB_ERR.
LRESULT setCurSel(ListBox& box, int index) {
    if (box.multiple()) return LB_ERR;
    QScopedValueRollback quiet(box.quiet, true);
    if (index == -1) {
        selectOnly(box, -1);
        return LB_ERR;
    }
    if (!box.entries->valid(index)) return LB_ERR;
    box.selectionModel()->setCurrentIndex(box.at(index), QItemSelectionModel::ClearAndSelect);
    box.scrollTo(box.at(index));
    return index;
}

// A multiple-selection box answers with its caret, as Windows does.
LRESULT getCurSel(const ListBox& box) {
    if (!box.multiple()) return selectedRow(box);
    return box.currentIndex().isValid() ? box.currentIndex().row() : LB_ERR;
}

LRESULT getSelItems(const ListBox& box, int max, LPINT out) {
    if (!box.multiple()) return LB_ERR;
    std::vector<int> rows = selectedRows(box);
    int n = std::clamp(static_cast<int>(rows.size()), 0, std::max(max, 0));
    std::copy_n(rows.begin(), n, out);
    return n;
}

void selectRange(ListBox& box, BOOL select, int first, int last) {
    QScopedValueRollback quiet(box.quiet, true);
    box.selectionModel()->select(QItemSelection(box.at(first), box.at(last)),
                                 select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

// The range's last index is cut to the last entry; an empty range changes nothing.
LRESULT selItemRange(ListBox& box, BOOL select, WORD first, WORD last) {
    if (!box.multiple()) return LB_ERR;
    int end = std::min<int>(last, box.entries->count() - 1);
    if (first <= end) selectRange(box, select, first, end);
    return LB_OKAY;
}

// -1 selects or deselects every entry.
LRESULT setSel(ListBox& box, BOOL select, int index) {
    if (!box.multiple()) return LB_ERR;
    if (index == -1) {
        if (box.entries->count() > 0) selectRange(box, select, 0, box.entries->count() - 1);
        return LB_OKAY;
    }
    if (!box.entries->valid(index)) return LB_ERR;
    selectRange(box, select, index, index);
    return LB_OKAY;
}

LRESULT ListBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* box = dynamic_cast<ListBox*>(widgetOf(hwnd));
    if (box == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
    const BoxEntries& entries = *box->entries;
    LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
    int index = indexArg(wParam);
    switch (message) {
    case LB_ADDSTRING:
        return addString(*box, text);
    case LB_INSERTSTRING:
        return insertString(*box, index, text);
    case LB_DELETESTRING:
        return deleteString(*box, index);
    case LB_RESETCONTENT:
        return resetContent(*box);
    case LB_SETCURSEL:
        return setCurSel(*box, index);
    case LB_GETCURSEL:
        return getCurSel(*box);
    case LB_GETTEXT:
        return entries.valid(index) ? entries.copy(index, lParam) : LB_ERR;
    case LB_GETTEXTLEN:
        return entries.valid(index) ? entries.at(index).size() : LB_ERR;
    case LB_GETCOUNT:
        return entries.count();
    case LB_GETSELCOUNT:
        return box->multiple() ? static_cast<LRESULT>(selectedRows(*box).size()) : LB_ERR;
    case LB_GETSELITEMS:
        return getSelItems(*box, static_cast<int>(wParam), reinterpret_cast<LPINT>(lParam));
    case LB_SELITEMRANGE:
        return selItemRange(*box, static_cast<BOOL>(wParam), LOWORD(lParam), HIWORD(lParam));
    case LB_SETSEL:
        return setSel(*box, static_cast<BOOL>(wParam), static_cast<std::int16_t>(LOWORD(lParam)));
    case LB_GETSEL:
        return entries.valid(index) ? (box->selectionModel()->isSelected(box->at(index)) ? 1 : 0) : LB_ERR;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

QWidget* createListBox(HWND hwnd, const CREATESTRUCT& cs, QWidget* parent) {
    return new ListBox(hwnd, static_cast<DWORD>(cs.style), parent);
}

}  // namespace

const ControlClass kListBoxClass = {"LISTBOX", ListBoxWndProc, createListBox};

}  // namespace user

// Box entries kept as bytes; the text a view shows is converted only when it asks.
#include "platform/win/user/controls/box_entries.h"

#include "platform/win/host/qt_text.h"
#include "platform/win/text/cp932.h"
#include "platform/win/user/controls/control_support.h"

#include <cstring>

namespace user {

bool BoxEntries::full() const {
    // Uses >= because the capacity can be lowered below the number of entries a box already has.
    return count() >= listBoxCapacity();
}

int BoxEntries::sortedIndex(LPCSTR text) const {
    int low = 0;
    int high = count();
    while (low < high) {
        int mid = low + (high - low) / 2;
        // Equal texts move the search to the right, so a duplicate lands after its equals. With A,
        // B, B, C and the text "b", mid 2 gives low 3, mid 3 gives high 3, and the result is 3.
        if (lstrcmpi(m_entries[mid].constData(), text) <= 0) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

void BoxEntries::insert(int index, LPCSTR text) {
    // Qt requires the announcement before the list changes and the end call after it, or attached
    // views lose track of their rows.
    beginInsertRows(QModelIndex(), index, index);
    m_entries.insert(index, QByteArray(text));
    endInsertRows();
}

void BoxEntries::remove(int index) {
    beginRemoveRows(QModelIndex(), index, index);
    m_entries.removeAt(index);
    endRemoveRows();
}

void BoxEntries::clear() {
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

// The caller checks the index with valid() first and supplies room for the terminating zero: a
// 5-byte entry writes 6 bytes and returns 5.
LRESULT BoxEntries::copy(int index, LPARAM buffer) const {
    const QByteArray& entry = m_entries[index];
    char* out = reinterpret_cast<char*>(buffer);
    std::memcpy(out, entry.constData(), static_cast<std::size_t>(entry.size()));
    out[entry.size()] = '\0';
    return entry.size();
}

int BoxEntries::rowCount(const QModelIndex& parent) const {
    // A valid parent is an entry, and entries of a flat list have no children.
    return parent.isValid() ? 0 : count();
}

QVariant BoxEntries::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !valid(index.row())) return QVariant();
    if (role == Qt::DisplayRole) {
        const QByteArray& entry = m_entries[index.row()];
        return host::toQString(std::string_view(entry.constData(), static_cast<std::size_t>(entry.size())));
    }
    return QVariant();
}

}  // namespace user

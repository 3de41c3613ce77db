// The entries of a list box or combo box as a Qt item model: code page 932 byte strings in
// box order, the one copy of the text, shown converted; with the insertion place of a
// sorted box and the capacity every box shares.
#pragma once

#include "platform/win/win_types.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>

namespace user {

class BoxEntries final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return static_cast<int>(m_entries.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    const QByteArray& at(int index) const { return m_entries[index]; }
    // A box holds at most listBoxCapacity() entries.
    bool full() const;

    // Where a sorted box puts `text`: after every entry that lstrcmpi orders before it or
    // equal to it, found by binary search.
    int sortedIndex(LPCSTR text) const;
    // `index` runs from 0 to count().
    void insert(int index, LPCSTR text);
    void remove(int index);
    void clear();
    // Copies entry `index` and a terminating zero into the caller's buffer; returns its length.
    LRESULT copy(int index, LPARAM buffer) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<QByteArray> m_entries;
};

}  // namespace user

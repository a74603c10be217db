#include "core/state/KeyedListModel.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace ch {

namespace {

// The keys of the longest run of rows (in their current order) whose wanted positions already
// rise: these stay where they are, every other row moves.
QSet<QString> longestRisingRun(const QList<KeyedRow>& current, const QHash<QString, int>& wanted)
{
    const int n = int(current.size());
    std::vector<int> position(n), tails, previous(n, -1);
    for (int k = 0; k < n; ++k)
        position[k] = wanted.value(current[k].key);
    for (int k = 0; k < n; ++k) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), position[k],
                                         [&](int tail, int p) { return position[tail] < p; });
        if (at != tails.begin())
            previous[k] = *(at - 1);
        if (at == tails.end())
            tails.push_back(k);
        else
            *at = k;
    }
    QSet<QString> out;
    out.reserve(int(tails.size()));
    for (int k = tails.empty() ? -1 : tails.back(); k >= 0; k = previous[k])
        out.insert(current[k].key);
    return out;
}

} // namespace

KeyedListModel::KeyedListModel(QList<QByteArray> roleNames, QObject* parent)
    : QAbstractListModel(parent), names_(std::move(roleNames))
{
}

int KeyedListModel::indexOfKey(const QString& key, int from) const
{
    for (int j = from; j < rows_.size(); ++j)
        if (rows_[j].key == key)
            return j;
    return -1;
}

void KeyedListModel::apply(QList<KeyedRow> rows)
{
    // Repeated keys would make moves ambiguous: the first row of a key stays.
    QHash<QString, int> wanted;
    wanted.reserve(rows.size());
    rows.removeIf([&](const KeyedRow& r) {
        if (wanted.contains(r.key))
            return true;
        wanted.insert(r.key, int(wanted.size()));
        return false;
    });
    const int before = int(rows_.size());

    // 1. Removals, as runs from the end so that the indices ahead stay valid.
    for (int i = int(rows_.size()) - 1; i >= 0;) {
        if (wanted.contains(rows_[i].key)) {
            --i;
            continue;
        }
        int first = i;
        while (first > 0 && !wanted.contains(rows_[first - 1].key))
            --first;
        beginRemoveRows({}, first, i);
        rows_.remove(first, i - first + 1);
        endRemoveRows();
        i = first - 1;
    }

    // 2. Moves and inserts in the wanted order. The longest run of rows already in order stays
    //    put, so one row going down the list is one move, not one for every row it passes. Every
    //    other row goes right after the row wanted before it, which is already where it belongs
    //    relative to the rows that stay and those placed so far; so each row is found searching on
    //    from the one before it.
    const QSet<QString> staying = longestRisingRun(rows_, wanted);
    QSet<QString> present;
    present.reserve(rows_.size());
    for (const KeyedRow& r : rows_)
        present.insert(r.key);
    int previous = -1;  // where the row wanted before this one is
    for (int i = 0; i < rows.size(); ++i) {
        const QString& key = rows[i].key;
        const int target = previous + 1;
        if (staying.contains(key)) {
            previous = indexOfKey(key, target);
            continue;
        }
        if (!present.contains(key)) {
            beginInsertRows({}, target, target);
            rows_.insert(target, rows[i]);
            endInsertRows();
            previous = target;
            continue;
        }
        const int j = indexOfKey(key, 0);
        if (j != target) {
            beginMoveRows({}, j, j, {}, target);
            rows_.move(j, j < target ? target - 1 : target);
            endMoveRows();
        }
        previous = j < target ? target - 1 : target;
    }

    // 3. Every row is in place: a row whose values changed says which roles did.
    for (int i = 0; i < rows.size(); ++i) {
        KeyedRow& next = rows[i];
        if (rows_[i].values == next.values)
            continue;
        QList<int> changedRoles;
        for (int r = 0; r < next.values.size(); ++r)
            if (r >= rows_[i].values.size() || rows_[i].values[r] != next.values[r])
                changedRoles.append(Qt::UserRole + r);
        rows_[i].values = std::move(next.values);
        emit dataChanged(index(i), index(i), changedRoles);
    }
    if (before != rows_.size())
        emit countChanged();
}

QVariant KeyedListModel::get(int row, const QString& role) const
{
    const int r = int(names_.indexOf(role.toUtf8()));
    if (row < 0 || row >= rows_.size() || r < 0 || r >= rows_[row].values.size())
        return {};
    return rows_[row].values[r];
}

int KeyedListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant KeyedListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const int r = role - Qt::UserRole;
    const QVariantList& values = rows_[index.row()].values;
    return r >= 0 && r < values.size() ? values[r] : QVariant();
}

QHash<int, QByteArray> KeyedListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int r = 0; r < names_.size(); ++r)
        names.insert(Qt::UserRole + r, names_[r]);
    return names;
}

} // namespace ch

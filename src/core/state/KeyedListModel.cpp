#include "core/state/KeyedListModel.h"

#include <QSet>

namespace ch {

KeyedListModel::KeyedListModel(QList<QByteArray> roleNames, QObject* parent)
    : QAbstractListModel(parent), names_(std::move(roleNames))
{
}

void KeyedListModel::apply(QList<KeyedRow> rows)
{
    // Repeated keys would make moves ambiguous: the first row of a key stays.
    {
        QSet<QString> seen;
        seen.reserve(rows.size());
        rows.removeIf([&](const KeyedRow& r) {
            if (seen.contains(r.key))
                return true;
            seen.insert(r.key);
            return false;
        });
    }
    const int before = int(rows_.size());
    QSet<QString> wanted;
    wanted.reserve(rows.size());
    for (const KeyedRow& r : rows)
        wanted.insert(r.key);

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

    // 2. Walk the wanted order: a row already in place is updated, one further down is moved
    //    up, a new one is inserted.
    auto indexOf = [&](const QString& key, int from) {
        for (int j = from; j < rows_.size(); ++j)
            if (rows_[j].key == key)
                return j;
        return -1;
    };
    QSet<QString> present;
    present.reserve(rows_.size());
    for (const KeyedRow& r : rows_)
        present.insert(r.key);
    for (int i = 0; i < rows.size(); ++i) {
        KeyedRow& next = rows[i];
        if (i < rows_.size() && rows_[i].key == next.key) {
            if (rows_[i].values != next.values) {
                QList<int> changedRoles;
                for (int r = 0; r < next.values.size(); ++r)
                    if (r >= rows_[i].values.size() || rows_[i].values[r] != next.values[r])
                        changedRoles.append(Qt::UserRole + r);
                rows_[i].values = std::move(next.values);
                emit dataChanged(index(i), index(i), changedRoles);
            }
            continue;
        }
        if (present.contains(next.key)) {
            const int j = indexOf(next.key, i + 1);
            beginMoveRows({}, j, j, {}, i);
            rows_.move(j, i);
            endMoveRows();
            if (rows_[i].values != next.values) {
                rows_[i].values = std::move(next.values);
                emit dataChanged(index(i), index(i));
            }
            continue;
        }
        beginInsertRows({}, i, i);
        rows_.insert(i, std::move(next));
        endInsertRows();
        present.insert(rows_[i].key);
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

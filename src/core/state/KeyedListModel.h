#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace ch {

// One row of a KeyedListModel: a key that stays with the row while it moves, and one value per
// role, in the order of the model's role names.
struct KeyedRow {
    QString key;
    QVariantList values;
    bool operator==(const KeyedRow&) const = default;
};

// The list adapter of the views that scroll: apply() turns the current rows into the given ones
// with row removals, moves and inserts (and dataChanged for a row whose values changed), never a
// reset, so that a view keeps its delegates, scroll position and running drags. Only the rows
// out of order move: one row changing place is one move. Keys must be unique within one list (a
// repeated key keeps its first row).
class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCountValue NOTIFY countChanged)
public:
    explicit KeyedListModel(QList<QByteArray> roleNames, QObject* parent = nullptr);

    void apply(QList<KeyedRow> rows);
    const QList<KeyedRow>& rows() const { return rows_; }
    int rowCountValue() const { return int(rows_.size()); }
    // The value of a role in a row, by role name; invalid when out of range.
    Q_INVOKABLE QVariant get(int row, const QString& role) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    // The row of the key at or after `from`; -1 when none is.
    int indexOfKey(const QString& key, int from) const;

    QList<QByteArray> names_;
    QList<KeyedRow> rows_;
};

} // namespace ch

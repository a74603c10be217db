#pragma once

// The rows of a list model that changes touch: each row a data change names, and each row moved,
// inserted or removed, by its key; a reset touches every row. The benchmarks judge by it that
// an unread count or a presence repaints its own row only.

#include "core/state/KeyedListModel.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <vector>

namespace chbench {

class RowsTouched {
public:
    explicit RowsTouched(const ch::KeyedListModel* model) : model_(model)
    {
        using M = QAbstractItemModel;
        const auto keys = [this](int first, int last) {
            for (int r = first; r <= last; ++r)
                keys_.insert(model_->rows().at(r).key);
        };
        connections_.push_back(QObject::connect(model, &M::dataChanged, [keys](const QModelIndex& from, const QModelIndex& to) {
            keys(from.row(), to.row());
        }));
        connections_.push_back(QObject::connect(model, &M::rowsInserted, [keys](const QModelIndex&, int first, int last) {
            keys(first, last);
        }));
        connections_.push_back(QObject::connect(model, &M::rowsAboutToBeRemoved, [keys](const QModelIndex&, int first, int last) {
            keys(first, last);
        }));
        connections_.push_back(QObject::connect(model, &M::rowsAboutToBeMoved,
                                                [keys](const QModelIndex&, int first, int last) { keys(first, last); }));
        connections_.push_back(QObject::connect(model, &M::modelReset, [this] { reset_ = true; }));
    }
    ~RowsTouched()
    {
        for (const QMetaObject::Connection& c : connections_)
            QObject::disconnect(c);
    }
    RowsTouched(const RowsTouched&) = delete;
    RowsTouched& operator=(const RowsTouched&) = delete;

    // The keys of the rows touched since the start or the last clear().
    const QSet<QString>& keys() const { return keys_; }
    bool wasReset() const { return reset_; }
    // How many rows were touched: every row of the list after a reset.
    int count() const { return reset_ ? model_->rowCount() : int(keys_.size()); }
    void clear()
    {
        keys_.clear();
        reset_ = false;
    }

private:
    const ch::KeyedListModel* model_;
    QSet<QString> keys_;
    bool reset_ = false;
    std::vector<QMetaObject::Connection> connections_;
};

} // namespace chbench

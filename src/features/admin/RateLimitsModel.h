#pragma once

#include "features/admin/AdminStateView.h"

#include "core/state/KeyedListModel.h"

#include <QtQml/qqmlregistration.h>

namespace ch {

// The rate-limit panel: the active blocks from the shared state, and lifting every block of one
// address.
class RateLimitsModel : public AdminStateView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ch::KeyedListModel* blocks READ blocks CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
public:
    explicit RateLimitsModel(QObject* parent = nullptr);

    KeyedListModel* blocks() { return &blocks_; }
    bool loading();
    QString error();
    int count() { return int(state().rateLimits.size()); }

    Q_INVOKABLE void reload();
    // After the operator confirmed; a failure is reported in a snack bar.
    Q_INVOKABLE void unblock(const QString& ip);

    // "45s remaining" up to a minute, else whole minutes rounded up ("2m remaining").
    static QString remainingText(qint64 ttlSeconds);
    static QString categoryLabel(const QString& category);
    static QString categoryColor(const QString& category);

protected:
    void stateUpdated() override;
    void firstLoad() override { reload(); }

private:
    QCoro::Task<void> runUnblock(QString ip);

    KeyedListModel blocks_;
};

} // namespace ch

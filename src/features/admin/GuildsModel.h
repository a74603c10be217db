#pragma once

#include "features/admin/AdminStateView.h"

#include "core/state/KeyedListModel.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

class ClockTimer;

// The servers panel: every registered server as a card with its merged live health, the local
// search, active filter and sort, the active switch and the removal. Health is fetched again
// every 300 s while the panel is shown; live status events patch it in between.
class GuildsModel : public AdminStateView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ch::KeyedListModel* cards READ cards CONSTANT)
    // "spinner", "failed" or "list".
    Q_PROPERTY(QString phase READ phase NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY filtersChanged)
    // "all", "active" or "inactive".
    Q_PROPERTY(QString activeFilter READ activeFilter WRITE setActiveFilter NOTIFY filtersChanged)
    // "name" or "ping".
    Q_PROPERTY(QString sortKey READ sortKey WRITE setSortKey NOTIFY filtersChanged)
public:
    explicit GuildsModel(QObject* parent = nullptr);

    KeyedListModel* cards() { return &cards_; }
    QString phase();
    QString error();
    QString search() const { return search_; }
    void setSearch(const QString& search);
    QString activeFilter() const;
    void setActiveFilter(const QString& filter);
    QString sortKey() const { return sortKey_; }
    void setSortKey(const QString& key);

    Q_INVOKABLE void reload();
    Q_INVOKABLE void setActive(const QString& serverId, bool active);
    // The reason trimmed; an empty one is sent as none.
    Q_INVOKABLE void remove(const QString& serverId, const QString& reason);
    Q_INVOKABLE void copyHandle(const QString& handle);

    // The cards' rows for a state, the panel's filters and the time now.
    static QList<KeyedRow> rowsFor(const AdminState& state, const QString& search, std::optional<bool> active,
                                   const QString& sortKey, const QDateTime& now);

signals:
    void filtersChanged();

protected:
    void stateUpdated() override;
    void firstLoad() override;

private:
    QCoro::Task<void> runServerAction(QString serverId, std::optional<bool> active, std::optional<QString> reason);

    KeyedListModel cards_;
    QString search_;
    std::optional<bool> active_;
    QString sortKey_ = QStringLiteral("name");
    QPointer<ClockTimer> healthTimer_;
};

} // namespace ch

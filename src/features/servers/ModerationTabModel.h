#pragma once

#include "core/state/AliveToken.h"
#include "core/state/KeyedListModel.h"
#include "core/state/ProviderContainer.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ch {

// A server's bans, asked for once each time the tab is made, with lifting a ban at once. A
// failed fetch keeps the list as it was; a failed unban shows the store's text in a snack bar.
class ModerationTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY serverIdChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY serverIdChanged)
    // Rows: userId, reason ("Reason: …" or ""), banned ("Banned 7/15/2025").
    Q_PROPERTY(ch::KeyedListModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
public:
    explicit ModerationTabModel(QObject* parent = nullptr);
    explicit ModerationTabModel(ProviderContainer& container, QObject* parent = nullptr);

    QString serverId() const { return serverId_; }
    void setServerId(const QString& serverId);
    QString language() const { return language_; }
    void setLanguage(const QString& language);
    KeyedListModel* rows() { return &rows_; }
    bool loading() const;

    Q_INVOKABLE void unban(const QString& userId);

signals:
    void serverIdChanged();
    void changed();

private:
    void rebuild();
    QCoro::Task<void> runUnban(QString userId);

    ProviderContainer* container_;
    QString serverId_;
    QString language_;
    KeyedListModel rows_;
    Subscription store_;
    AliveFlag alive_;
};

} // namespace ch

#pragma once

#include "core/state/AliveToken.h"
#include "core/state/KeyedListModel.h"
#include "core/state/ProviderContainer.h"
#include "models/Server.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ch {

// A server's members for its settings: searched by name or user id, each with its join date,
// the role dialog and a kick. The list is the server settings store's; a failed kick shows the
// store's text in a snack bar.
class MembersTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY serverIdChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY searchChanged)
    // Rows: userId, name, initial, joined ("Joined 7/15/2025"), rank (-1: none).
    Q_PROPERTY(ch::KeyedListModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // "No results for \"…\"" or "No members" while no row shows, else "".
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(int viewerRank READ viewerRank NOTIFY changed)
    Q_PROPERTY(qint64 permissions READ permissions NOTIFY changed)
public:
    explicit MembersTabModel(QObject* parent = nullptr);
    explicit MembersTabModel(ProviderContainer& container, QObject* parent = nullptr);

    QString serverId() const { return serverId_; }
    void setServerId(const QString& serverId);
    QString search() const { return search_; }
    void setSearch(const QString& search);
    QString language() const { return language_; }
    void setLanguage(const QString& language);
    KeyedListModel* rows() { return &rows_; }
    bool loading() const;
    QString emptyText() const;
    int viewerRank() const { return viewerRank_; }
    qint64 permissions() const;

    Q_INVOKABLE QVariant memberOf(const QString& userId) const;
    Q_INVOKABLE void kick(const QString& userId);

    // The member shows for the search: always for an empty one, else when its effective name
    // or user id contains it, ignoring case.
    static bool matches(const Member& member, const QString& search);

signals:
    void serverIdChanged();
    void searchChanged();
    void changed();

private:
    void rebuild();
    QCoro::Task<void> runKick(QString userId);

    ProviderContainer* container_;
    QString serverId_;
    QString search_;
    QString language_;
    KeyedListModel rows_;
    int viewerRank_ = -1;
    Subscription store_;
    AliveFlag alive_;
};

} // namespace ch

#pragma once

#include "core/state/AliveToken.h"
#include "core/state/KeyedListModel.h"
#include "core/state/Subscription.h"
#include "models/Channel.h"

#include <QCoroTask>
#include <QHash>

#include <QJSValue>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace ch {

// The share sheet's side: the destinations matching the query, in sections (the channels of
// every server of the user, direct messages, group direct messages, friends), and the send with
// its uploads. `rows` holds per section a header row and its destinations, with the roles kind
// ("header", "channel", "dm" or "friend"), label (a header's title), identity (or null), icon
// ("channel", "group" or "") and destination. A destination: { kind, label, id, serverId, csUrl,
// userId, identity (or null), icon }.
//
// When made, it asks the global service for the user's servers and each server's own backend
// for its channels, all at once; a server whose channels fail has none. Every channel request
// and a text message to a channel go to that channel's own server; files for a channel of
// another server than the selected one select that server first, as the upload pipeline speaks
// to the selected server.
class ShareModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Trimmed and in lower case; empty shows every destination.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(ch::KeyedListModel* rows READ rows CONSTANT)
    // The channels of every server have been asked for (and have answered or failed).
    Q_PROPERTY(bool channelsLoaded READ channelsLoaded NOTIFY changed)
public:
    explicit ShareModel(QObject* parent = nullptr);
    ~ShareModel() override;

    QString query() const { return query_; }
    void setQuery(const QString& query);
    KeyedListModel* rows() { return &rows_; }
    bool channelsLoaded() const { return channelsLoaded_; }

    // done({ ok, label, failed: [file names], error, destination (the one used: a friend's becomes a
    // direct message) }). The destination is opened (route and server selection) on success.
    Q_INVOKABLE void send(const QVariantMap& destination, const QString& caption, const QStringList& files,
                          const QJSValue& done = QJSValue());

signals:
    void changed();
    void queryChanged();

private:
    QCoro::Task<void> loadChannels();
    void refresh();

    std::vector<Subscription> subs_;
    // Server id -> its channels, and its backend's address.
    QHash<QString, QList<Channel>> channelsByServer_;
    QHash<QString, QString> csUrls_;
    bool channelsLoaded_ = false;
    AliveFlag alive_;
    QString query_;
    KeyedListModel rows_;
    bool sending_ = false;
};

} // namespace ch

#pragma once

#include "core/state/AliveToken.h"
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

// The share sheet's side: the destinations matching a query, in four sections
// (the channels of every server of the user, direct messages, group direct messages, friends),
// and the send with its uploads. A destination: { kind: "channel"|"dm"|"friend", label, id,
// serverId, csUrl, userId, identity (or null), icon: "channel"|"group"|"" }.
//
// When made, it asks the global service for the user's servers and each server's own backend
// for its channels, all at once; a server whose channels fail has none. Every channel request
// and a text message to a channel go to that channel's own server; files for a channel of
// another server than the selected one select that server first, as the upload pipeline speaks
// to the selected server.
class ShareModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Grows at every change of the lists the destinations come from.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    // The channels of every server have been asked for (and have answered or failed).
    Q_PROPERTY(bool channelsLoaded READ channelsLoaded NOTIFY changed)
public:
    explicit ShareModel(QObject* parent = nullptr);
    ~ShareModel() override;

    int revision() const { return revision_; }
    bool channelsLoaded() const { return channelsLoaded_; }

    // [{ title, rows: [destination…] }] for the query (trimmed, lower case); sections with no
    // rows are left out.
    Q_INVOKABLE QVariantList sections(const QString& query) const;
    // done({ ok, label, failed: [file names], error, destination (the one used: a friend's becomes a
    // direct message) }). The destination is opened (route and server selection) on success.
    Q_INVOKABLE void send(const QVariantMap& destination, const QString& caption, const QStringList& files,
                          const QJSValue& done = QJSValue());

signals:
    void changed();

private:
    QCoro::Task<void> loadChannels();
    void bump();

    std::vector<Subscription> subs_;
    // Server id -> its channels, and its backend's address.
    QHash<QString, QList<Channel>> channelsByServer_;
    QHash<QString, QString> csUrls_;
    bool channelsLoaded_ = false;
    AliveFlag alive_;
    int revision_ = 0;
    bool sending_ = false;
};

} // namespace ch
